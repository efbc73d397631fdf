/*
 * Reads the drawn frame back into a texture and, when a folder is set, also writes it there as a
 * PNG. StartCapture raises a flag and notes the frame number; once Update sees a later frame it
 * calls Finish, which reads the pixels, lowers the flag and tells the end listeners. The output
 * folder is one string shared by all instances, so it can be set before a capture component
 * exists.
 */
#include "engine/sdk/Capture.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/sdk/Share.h"

namespace engine {

TILERISE_COMPONENT(Capture);

namespace {
std::string& OutputFolder() {
    static std::string folder;
    return folder;
}
}  // namespace

void Capture::SetOutputFolder(std::string folder) { OutputFolder() = std::move(folder); }
const std::string& Capture::outputFolder() { return OutputFolder(); }

void Capture::StartCapture() {
    // A second call during a capture does nothing, so begin listeners are told once per capture.
    if (capturing_) return;
    capturing_ = true;
    startFrame_ = Time::frameCount;
    Notify(begin_);
}

void Capture::SubscribeBegin(const void* owner, Listener listener) {
    begin_.push_back({owner, std::move(listener)});
}

void Capture::SubscribeEnd(const void* owner, Listener listener) {
    end_.push_back({owner, std::move(listener)});
}

void Capture::Unsubscribe(const void* owner) {
    std::erase_if(begin_, [owner](const Subscription& s) { return s.owner == owner; });
    std::erase_if(end_, [owner](const Subscription& s) { return s.owner == owner; });
}

void Capture::Notify(const std::vector<Subscription>& subscriptions) {
    // A listener may unsubscribe (or subscribe) while being told.
    const std::vector<Subscription> copy = subscriptions;
    for (const Subscription& s : copy)
        if (s.listener) s.listener();
}

void Capture::Update() {
    // The frame drawn after StartCapture is the first without the hidden controls.
    if (capturing_ && Time::frameCount > startFrame_) Finish();
}

void Capture::Finish() {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    captured_.reset();
    if (Renderer::Current().ReadPixels(rgba, width, height) && width > 0 && height > 0) {
        captured_ = std::make_shared<Texture>("ScreenShot", width, height);
        captured_->pixels() = std::move(rgba);
        captured_->MarkDirty();
    }
    // Lowered before the end listeners run, so one of them can start the next capture from its
    // handler.
    capturing_ = false;
    ++taken_;
    if (captured_ && !OutputFolder().empty()) {
        // The task holds its own reference and its own copy of the folder, so neither a new
        // capture nor a changed folder disturbs a save under way.
        std::shared_ptr<const Texture> picture = captured_;
        RunInBackground(
            [picture, folder = OutputFolder()] {
                return FolderShare::SavePng(*picture, folder, "capture");
            },
            [](const Share::Result& r) {
                if (!r.ok) engine::LogWarning("capture: {}", r.error.c_str());
            });
    }
    Notify(end_);
}

void Capture::OnDestroy() {
    begin_.clear();
    end_.clear();
}

}  // namespace engine
