/*
 * Owns the current mixer and registers a frame system with the world the first time the mixer is
 * asked for or replaced. That system passes on the listener's settings and the frame time, and its
 * reset ends every voice and restores the listener's defaults.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/RecordingMixer.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {

class AudioFrames final : public FrameSystem {
public:
    std::unique_ptr<Mixer> mixer = std::make_unique<RecordingMixer>();

    void PreUpdate() override {
        // Set before Update so that a new pause already holds this frame.
        mixer->SetMaster(AudioListener::volume, AudioListener::pause);
        mixer->Update(Time::unscaledDeltaTime);
    }
    void Reset() override {
        mixer->StopAll();
        AudioListener::volume = 1;
        AudioListener::pause = false;
    }
};

AudioFrames& Frames() {
    static AudioFrames frames;
    static bool added = false;
    if (!added) {
        World::AddSystem(&frames);
        added = true;
    }
    return frames;
}

}  // namespace

Mixer& AudioSystem::GetMixer() { return *Frames().mixer; }

void AudioSystem::SetMixer(std::unique_ptr<Mixer> mixer) {
    AudioFrames& frames = Frames();
    frames.mixer->StopAll();
    frames.mixer = mixer ? std::move(mixer) : std::make_unique<RecordingMixer>();
}

RecordingMixer* AudioSystem::Recorder() { return dynamic_cast<RecordingMixer*>(&GetMixer()); }

}  // namespace engine
