// The base of the scene controllers (title, lobby, board): a creation hook and a first-frame
// hook, plus the back key and object clicks for controllers that want them.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

class SceneBase : public engine::Component {
public:
    virtual void OnCreate() {}
    virtual void OnFirstFrame() {}
    virtual void OnBackKey() {}
    virtual void OnClick(engine::GameObject* /*oObject*/) {}

    void Awake() override { OnCreate(); }
    void Start() override { OnFirstFrame(); }
};
