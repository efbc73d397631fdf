// Photographing the screen: the frame as the player sees it, kept as a texture.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Texture.h"

namespace engine {

// The screenshot popup asks for a capture and wants its own buttons out of the picture. So
// a capture runs over two frames: StartCapture tells the begin listeners at once (they hide
// what must not show), the frame is drawn without it, and the next frame's update reads that
// frame back, keeps it as the captured texture and tells the end listeners (they show their
// controls again and the picture). A renderer that draws nothing (headless without
// --render) gives no picture: the capture still ends, with capturedTexture() empty.
// Where an output folder is set (headless runs: the data folder) every captured frame is
// also written there as a PNG, off the main thread.
class Capture : public Component {
public:
    using Listener = std::function<void()>;

    void StartCapture();
    bool isCapturing() const { return capturing_; }
    // Several screens may listen; each owner unsubscribes with its own pointer.
    void SubscribeBegin(const void* owner, Listener listener);
    void SubscribeEnd(const void* owner, Listener listener);
    void Unsubscribe(const void* owner);
    // The last captured frame, rows from the top; null before the first or after a capture
    // that had no picture.
    const std::shared_ptr<Texture>& capturedTexture() const { return captured_; }
    // How many captures have ended, with or without a picture.
    int capturesTaken() const { return taken_; }

    // The folder every capture is also saved in; empty (the default) saves nothing.
    static void SetOutputFolder(std::string folder);
    static const std::string& outputFolder();

    void Update() override;
    void OnDestroy() override;

private:
    struct Subscription {
        const void* owner;
        Listener listener;
    };
    void Notify(const std::vector<Subscription>& subscriptions);
    void Finish();

    bool capturing_ = false;
    int64_t startFrame_ = 0;
    int taken_ = 0;
    std::shared_ptr<Texture> captured_;
    std::vector<Subscription> begin_, end_;
};

}  // namespace engine
