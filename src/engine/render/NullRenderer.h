// The renderer of headless runs: it draws nothing.
#pragma once

#include "engine/render/Renderer.h"

namespace engine {

// Tests and automation run the whole game without a GPU. Cameras, transforms and raycasts
// work the same there; only the pictures are missing, and asking for one says so.
class NullRenderer final : public Renderer {
public:
    void RenderFrame(int width, int height) override;
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
};

}  // namespace engine
