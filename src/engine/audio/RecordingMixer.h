// The mixer of runs without a sound device: it hears nothing and remembers everything.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"

namespace engine {

// Headless runs, tests and a desktop without a working sound device still need sound to
// behave: positions that move with game time (so music resumes where it stopped), one-shot
// effects that end, loops that wrap. This mixer keeps that state exactly, frame by frame,
// and writes down every clip it was asked to start (that has samples to sound), for the
// driver's `sounds` command and for tests that check what a player would have heard. Like a
// device it sounds at most kMaxVoices at once, so a run that never steps a frame, where no
// one-shot ever ends, does not pile them up.
class RecordingMixer final : public Mixer {
public:
    struct Played {
        std::string path;  // the clip's resource path ("Sounds/moveTile"), empty if made in code
        std::string name;  // the clip's name ("moveTile")
    };
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double position = 0;
        bool loop = false;
        float gain = 1;
        bool paused = false;
    };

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

    // The clips started since the last call, oldest first (at most the newest kMaxPlayed: a
    // session nobody asks, such as a desktop without a sound device, must not grow without
    // end); the list then starts empty.
    std::vector<Played> TakePlayed();
    static constexpr size_t kMaxPlayed = 4096;
    // The voice of a handle while it sounds; null once it has ended.
    const Voice* Find(Handle voice) const;
    // Every voice now sounding, in the order they started.
    std::vector<const Voice*> Voices() const;
    float masterGain() const { return masterGain_; }
    bool masterPaused() const { return masterPaused_; }

private:
    Voice* Get(Handle voice);

    std::map<Handle, Voice> voices_;
    std::vector<Played> played_;
    float masterGain_ = 1;
    bool masterPaused_ = false;
};

}  // namespace engine
