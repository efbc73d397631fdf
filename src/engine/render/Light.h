// The sun of the scene: a directional light along its object's forward axis.
#pragma once

#include "engine/core/Component.h"

namespace engine {

// Flat-shaded low-poly models read by the light that falls on their faces, so one
// directional light plus the ambient colour is all the game needs. The renderer takes the
// brightest enabled light; its object's rotation aims it.
class Light : public Component {
public:
    enum class Type { Directional = 1 };

    Type type = Type::Directional;
    Color color = Color::white();
    float intensity = 1;

    // The direction the light travels, in world space.
    Vector3 direction() const;
    // The enabled light in an active object with the greatest intensity, or null.
    static Light* Brightest();

    void Properties(PropertyVisitor& v) override;
};

}  // namespace engine
