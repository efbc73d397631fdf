// The seam between the audio sources of the scene and a sound device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

// Every backend (OpenAL on the desktop, the recording mixer of headless runs and tests)
// plays voices: one clip sounding from a start position, looping or not, at a gain. The
// mixer owns each voice's play position, because only it knows where the device is; audio
// sources ask it. Handles are unique across all mixers of a run, so a handle kept from a
// mixer that was replaced reads as a voice that has ended, never as somebody else's.
// Every mixer sounds at most kMaxVoices at once: a new voice takes the place of the oldest
// one that does not loop, so a burst of effects never piles up.
class Mixer {
public:
    using Handle = uint64_t;  // 0: no voice
    static constexpr size_t kMaxVoices = 32;

    virtual ~Mixer() = default;

    // Starts clip at start seconds; 0 when it cannot sound.
    virtual Handle Play(std::shared_ptr<const AudioClip> clip, double start, bool loop,
                        float gain) = 0;
    // The calls below ignore handles of voices that have ended.
    virtual void Stop(Handle voice) = 0;
    virtual void SetPaused(Handle voice, bool paused) = 0;
    virtual void SetGain(Handle voice, float gain) = 0;
    virtual void SetLoop(Handle voice, bool loop) = 0;
    virtual void Seek(Handle voice, double seconds) = 0;
    // False once a voice has stopped or, not looping, reached the end of its clip.
    virtual bool IsPlaying(Handle voice) const = 0;
    // Seconds into the clip; 0 for a voice that has ended.
    virtual double Position(Handle voice) const = 0;

    // The listener: a gain over every voice, and a pause that holds them all.
    virtual void SetMaster(float gain, bool paused) = 0;
    // Once per frame, with the frame's unscaled seconds: positions move, buffers refill.
    virtual void Update(float seconds) = 0;
    // Ends every voice (a fresh engine).
    virtual void StopAll() = 0;

protected:
    static Handle NextHandle();
};

}  // namespace engine
