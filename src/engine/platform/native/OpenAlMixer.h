// The desktop's mixer: every voice streams its clip's samples through an OpenAL source.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/Mixer.h"

namespace engine {

// OpenAL plays queued buffers on its own; this mixer keeps a few short buffers queued per
// voice, and an audio thread of its own refills them every few milliseconds, decoding the
// clips as they play (music and narration stream from their Ogg bytes; an effect is decoded
// once, the first time it plays). The main thread only starts, moves and stops voices, so a
// frame costs it next to nothing and a slow frame never breaks the sound. Buffers never cross
// the end of a clip, which makes loops seamless and the play position exact: the offset into
// the buffer now playing plus where that buffer starts in the clip. At most kMaxVoices sound
// at once; a new one takes the place of the oldest voice that does not loop.
class OpenAlMixer final : public Mixer {
public:
    // Opens the default sound device; null, with the reason in why, when it cannot play.
    static std::unique_ptr<OpenAlMixer> Open(std::string& why);
    ~OpenAlMixer() override;

    Handle Play(std::shared_ptr<const AudioClip> clip, double start, bool loop,
                float gain) override;
    void Stop(Handle voice) override;
    void SetPaused(Handle voice, bool paused) override;
    void SetGain(Handle voice, float gain) override;
    void SetLoop(Handle voice, bool loop) override;
    void Seek(Handle voice, double seconds) override;
    bool IsPlaying(Handle voice) const override;
    double Position(Handle voice) const override;
    void SetMaster(float gain, bool paused) override;
    void Update(float seconds) override;
    void StopAll() override;

private:
    struct Device;
    explicit OpenAlMixer(std::unique_ptr<Device> device);

    std::unique_ptr<Device> d_;
};

}  // namespace engine
