/*
 * Keeps a GlRenderer registered as the current one for its own lifetime. Each frame sets the
 * present area, with window size, offset and margin colour, before rendering at the fitted size.
 */
#include "engine/platform/native/NativeRenderer.h"

#include "engine/platform/ScreenFit.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/GlRenderer.h"

namespace engine {

NativeRenderer::NativeRenderer() : renderer_(std::make_unique<GlRenderer>()) {
    Renderer::SetCurrent(renderer_.get());
}

// The body runs before renderer_ is destroyed, so the current renderer is unset while it still
// exists.
NativeRenderer::~NativeRenderer() { Renderer::SetCurrent(nullptr); }

void NativeRenderer::DrawFrame(const ScreenFit& fit) {
    renderer_->set_presentArea(
        GlRenderer::PresentArea{fit.windowWidth, fit.windowHeight, fit.x, fit.y, MarginColor()});
    renderer_->RenderFrame(fit.width, fit.height);
}

Color NativeRenderer::MarginColor() {
    for (const Camera* camera : Camera::allCameras()) {
        // A camera drawing into a texture does not decide the margins.
        if (!camera->targetTexture.empty()) continue;
        const bool clearsColor = camera->clearFlags == Camera::ClearFlags::SolidColor ||
                                 camera->clearFlags == Camera::ClearFlags::Skybox;
        if (!clearsColor) continue;
        Color c = camera->backgroundColor;
        c.a = 1;
        return c;
    }
    return Color::black();
}

}  // namespace engine
