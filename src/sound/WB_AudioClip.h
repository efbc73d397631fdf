// A sound that plays each time an effect object of the art is shown.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

// Effect templates (a burst, a sparkle) carry their own sound, so whoever shows the effect
// needs to know nothing about audio. The clip plays once per showing, through the sound
// manager's effect source when it is due at once (so it obeys the effect switch and overlaps
// other effects), or through the object's own source after a delay, which alone can loop.
class WB_AudioClip : public engine::Component {
public:
    std::shared_ptr<const engine::AudioClip> audioClip;
    float volume = 1;
    bool playOnAwake = false;
    float delay = 0;  // seconds
    bool isLoop = false;
    // Played since the object was last shown.
    bool isPlaySound = false;
    engine::Ref<engine::AudioSource> effectSource;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void Play();
    // The clip is stored as its resource path ("Sounds/ui_bonus").
    void Properties(engine::PropertyVisitor& v) override;
};
