/*
 * Draws frames into a GL context with no window and turns the current one into a PNG on request.
 * Open sets up the context, then the renderer, then hands the frame host a callback to Draw; from
 * there the host sets the pace. The shot command reaches the live object through a file-wide
 * pointer, and Shot compares frame numbers to decide whether the last picture still holds.
 */
#include "engine/platform/native/RenderedDriver.h"

#include <GLES3/gl3.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/driver/Driver.h"
#include "engine/platform/Device.h"
#include "engine/platform/FrameHost.h"
#include "engine/render/PngWriter.h"
#include "engine/render/gl/GlRenderer.h"

namespace engine {

namespace {
RenderedDriver* gInstance = nullptr;
}  // namespace

RenderedDriver::RenderedDriver() {
    gInstance = this;
    // The handler captures nothing and looks up gInstance at each call, so a shot after the driver
    // is gone gets an error, not a dangling pointer.
    Driver::AddCommand("shot", [](Driver&, const Driver::Command& c) -> Driver::Json {
        const std::string file = c.Tail(0);
        if (file.empty()) return Driver::Error("usage: shot FILE");
        if (!gInstance || !gInstance->isOpen())
            return Driver::Error("shot needs --render: nothing is drawn");
        std::string why;
        if (!gInstance->Shot(file, why)) return Driver::Error(why);
        return {{"ok", true}};
    });
}

RenderedDriver::~RenderedDriver() {
    if (renderer_) {
        // The drawer holds this, so it must go before the renderer. The renderer in turn goes
        // before the context its GL calls need.
        host_->SetFrameDrawer(nullptr);
        Renderer::SetCurrent(nullptr);
        renderer_.reset();
    }
    context_.Close();
    if (gInstance == this) gInstance = nullptr;
}

bool RenderedDriver::Open(FrameHost& host, std::string& why) {
    // A second call succeeds without effect: the first host stays, and the new one is ignored.
    if (renderer_) return true;
    switch (context_.Open()) {
        case HiddenGlContext::OpenError::None:
            break;
        case HiddenGlContext::OpenError::NoDisplay:
            why = "no display to draw on (" + context_.Error() + "); run under xvfb-run";
            return false;
        case HiddenGlContext::OpenError::NoContext:
            why = "cannot create an OpenGL ES 3.0 context: " + context_.Error();
            return false;
    }
    renderer_ = std::make_unique<GlRenderer>();
    if (!renderer_->valid()) {
        renderer_.reset();
        context_.Close();
        why = "the renderer's shaders do not build on this display";
        return false;
    }
    // Published only once the shaders are known to build, so a failed Open leaves no pointer or
    // drawer behind.
    Renderer::SetCurrent(renderer_.get());
    host_ = &host;
    host_->SetFrameDrawer([this] { Draw(); });
    return true;
}

void RenderedDriver::Draw() {
    renderer_->RenderFrame(Device::screenWidth(), Device::screenHeight());
    // Nothing is ever presented, so nothing paces the driver: without waiting for each frame,
    // a software GL queues frames faster than it draws them and memory grows without end.
    glFinish();
    // Drawn at count 12, a shot still at 12 reuses the picture; at 13 it draws first.
    drawnFrame_ = Time::frameCount;
}

bool RenderedDriver::Shot(const std::string& file, std::string& why) {
    if (!renderer_) {
        why = "shot needs --render: nothing is drawn";
        return false;
    }
    // Before the first frame has run there is no frame yet: the scene as it stands is drawn.
    if (drawnFrame_ != Time::frameCount) Draw();
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    if (!renderer_->ReadPixels(rgba, width, height)) {
        why = "the frame cannot be read back";
        return false;
    }
    return PngWriter::Write(file, rgba.data(), rgba.size(), width, height, why);
}

}  // namespace engine
