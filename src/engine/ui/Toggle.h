// A pressable on/off switch.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// Settings switches (sound, music, vibration): a click flips isOn, shows or hides the check
// graphic and tells the listeners the new state.
class Toggle : public Selectable {
public:
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Sets the state; listeners hear of a change unless told not to.
    void SetIsOn(bool on, bool notify = true);
    Graphic* graphic() const { return graphic_.Get(this); }
    void set_graphic(Graphic* g) {
        graphic_.Set(g);
        ShowState();
    }

    unsigned HandledPointerEvents() const override {
        return Selectable::HandledPointerEvents() | kPointerClick;
    }
    void OnPointerClick(const PointerEventData& data) override;
    void OnEnable() override;
    void Properties(PropertyVisitor& v) override;

private:
    void ShowState();
    bool isOn_ = true;
    WidgetRef<Graphic> graphic_;
};

}  // namespace engine
