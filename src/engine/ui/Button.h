// A pressable widget that runs its listeners when clicked.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// Every button of the game: its handlers are attached in code at set-up (onClick), and it
// clicks when a press goes down and comes up on it while it is interactable, once per press.
class Button : public Selectable {
public:
    UiEvent<> onClick;

    unsigned HandledPointerEvents() const override {
        return Selectable::HandledPointerEvents() | kPointerClick;
    }
    void OnPointerClick(const PointerEventData& data) override;
    // Clicks it as the player would (when active and interactable).
    void Press();
};

}  // namespace engine
