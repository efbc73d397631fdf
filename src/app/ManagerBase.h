// The base of every long-lived service. A manager is initialised exactly once, through Init,
// the first time anybody asks for it.
#pragma once

#include "engine/core/Component.h"

class ManagerBase : public engine::Component {
public:
    bool bInit = false;

    // Every manager does its own set-up here and ends by calling the base, which marks it done.
    virtual void Init() { bInit = true; }
};
