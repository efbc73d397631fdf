// Keeps its object alive across scene loads.
#pragma once

#include "engine/core/Component.h"

class DoNotDestroy : public engine::Component {
public:
    void Awake() override;
};
