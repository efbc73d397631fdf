/*
 * Forwards each frame to a GlRenderer that stays the current renderer from construction to
 * destruction.
 */
#include "engine/platform/native/NativeRenderer.h"

#include "engine/render/gl/GlRenderer.h"

namespace engine {

NativeRenderer::NativeRenderer() : renderer_(std::make_unique<GlRenderer>()) {
    renderer_->set_presents(true);
    Renderer::SetCurrent(renderer_.get());
}

// Cleared before renderer_ is destroyed, so the current renderer never dangles.
NativeRenderer::~NativeRenderer() { Renderer::SetCurrent(nullptr); }

void NativeRenderer::DrawFrame(int framebufferWidth, int framebufferHeight) {
    renderer_->RenderFrame(framebufferWidth, framebufferHeight);
}

}  // namespace engine
