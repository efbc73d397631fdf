// A widget that reports where presses on it start and end.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

// The description popup turns its building while a press that began on the picture is held,
// wherever the finger then goes. Buttons only know clicks; this knows the press itself.
class PressArea : public engine::Component, public engine::PointerHandler {
public:
    std::function<void()> onPress, onRelease;

    bool held() const { return held_; }

    unsigned HandledPointerEvents() const override { return kPointerDown | kPointerUp; }
    void OnPointerDown(const engine::PointerEventData&) override;
    void OnPointerUp(const engine::PointerEventData&) override;
    void OnDisable() override;

private:
    bool held_ = false;
};
