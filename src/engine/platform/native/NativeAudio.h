// The desktop's sound device for the length of a run.
#pragma once

namespace engine {

// Opens the default sound device and makes its OpenAL mixer the game's, for as long as it
// lives; closing it goes back to the recording mixer. A desktop without a working device
// still plays the game, silently: the recording mixer stays, and one line on stderr says why.
class NativeAudio {
public:
    NativeAudio();
    ~NativeAudio();
    NativeAudio(const NativeAudio&) = delete;
    NativeAudio& operator=(const NativeAudio&) = delete;

    // Whether the device plays.
    bool active() const { return active_; }

private:
    bool active_ = false;
};

}  // namespace engine
