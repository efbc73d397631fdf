// What every pressable widget shares: interactable, and a look for pressed and disabled.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/WidgetRef.h"

namespace engine {

// Buttons and toggles show the player that a press is taken: the target graphic is tinted
// by the normal, pressed or disabled colour (colour tint), or the widget shrinks to
// pressedScale while held (scale). A widget is interactable when its own switch is on and no
// canvas group above it forbids interaction; a press on a widget that is not interactable
// lands (nothing behind it is pressed) but does nothing.
class Selectable : public Component, public PointerHandler {
public:
    enum class Transition { None = 0, ColorTint = 1, Scale = 2 };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Color normalColor = Color::white();
    Color pressedColor{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1};
    Color disabledColor{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 128 / 255.0f};
    float colorMultiplier = 1;
    float pressedScale = 0.95f;

    // The graphic the tint applies to: the one named in the file, else this object's own.
    Graphic* targetGraphic() const;
    void set_targetGraphic(Graphic* g) { targetGraphic_.Set(g); }
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    unsigned HandledPointerEvents() const override { return kPointerDown | kPointerUp; }
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void Properties(PropertyVisitor& v) override;

private:
    void ApplyLook();
    void SetPressed(bool pressed);

    WidgetRef<Graphic> targetGraphic_;
    bool pressed_ = false;
    Vector3 releasedScale_ = Vector3::one();
};

}  // namespace engine
