// A scene's fog and ambient light, as a component of the scene file.
#pragma once

#include "engine/core/Component.h"

namespace engine {

// Scene files hold objects and components only, so a scene's look rides on one object:
// when the scene comes up, its fields become the RenderSettings.
class RenderSettingsComponent : public Component {
public:
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogStartDistance = 0;
    float fogEndDistance = 300;
    Color ambientLight{0.2f, 0.2f, 0.2f, 1};

    void Awake() override;
    void Properties(PropertyVisitor& v) override;
};

}  // namespace engine
