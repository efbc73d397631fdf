/*
 * Clears the statistics each frame and reports every read-back as failed, with empty output.
 */
#include "engine/render/NullRenderer.h"

namespace engine {

void NullRenderer::RenderFrame(int, int) { stats_ = {}; }

bool NullRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    rgba.clear();
    width = height = 0;
    return false;
}

}  // namespace engine
