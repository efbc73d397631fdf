// The ears of the scene: one gain and one pause over every sound.
#pragma once

#include "engine/core/Component.h"

namespace engine {

// The game's sound is not placed in space, so the listener is only what players expect of
// one: a master volume and a switch that holds every sound where it is (AudioListener::pause
// = true) and lets it go on later. Both are global, as there is one pair of ears; the
// component marks the object that stands for them (the main camera) in scene files. A scene
// without one still sounds.
class AudioListener : public Component {
public:
    static inline float volume = 1;
    static inline bool pause = false;
};

}  // namespace engine
