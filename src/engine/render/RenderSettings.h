// The look shared by every camera of the loaded scenes: fog and ambient light.
#pragma once

#include "engine/core/Math.h"

namespace engine {

// Fog and ambient light belong to the scene as a whole, not to a camera: the level-clear
// production switches fog on and off while the cameras take turns. Scenes set them through
// RenderSettingsComponent; code may change them at any time; the renderer reads them each
// frame. Fog is linear in the distance along the view direction.
struct RenderSettings {
    static inline bool fog = false;
    static inline Color fogColor{0.5f, 0.5f, 0.5f, 1};
    static inline float fogStartDistance = 0;
    static inline float fogEndDistance = 300;
    static inline Color ambientLight{0.2f, 0.2f, 0.2f, 1};

    // The fog's keep-factor at a view depth: 1 in front of the fog, 0 at its end.
    static float FogFactor(float viewDepth);
    // Back to the values of a fresh engine.
    static void Reset();
};

}  // namespace engine
