#include "engine/platform/native/NativeRenderer.h"

#include <GLES3/gl3.h>

namespace engine {

void NativeRenderer::DrawFrame(int framebufferWidth, int framebufferHeight) {
    glViewport(0, 0, framebufferWidth, framebufferHeight);
    glClearColor(0.17f, 0.20f, 0.25f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace engine
