// The building a board tile shows, and where it stands.
#pragma once

#include "engine/core/Component.h"

// A tile template holds one model per building value ("metro-" + value), each with its number
// label, and shows exactly one of them. Showing a building on the board is also what the
// gallery and the achievements count as having built it, so every board value goes through
// setValue(value, x, y); the one-argument form is for screens that only display a building.
class LandTile : public engine::Component {
public:
    int value = 0;
    // log2 of value.
    int power = 0;
    float iX = 0;
    float iY = 0;

    // Shows building _value at cell (_iX, _iY) and records it as built.
    void setValue(int _value, float _iX, float _iY);
    // Shows building _value alone, lifted to its display height; records nothing.
    void setValue(int _value);
    // The number label of the building shown, on or off on every building.
    void EnableNumber();
    void DisableNumber();

    void Properties(engine::PropertyVisitor& v) override;

private:
    // Activates only the model of _value and returns it (null when the template has none).
    engine::GameObject* ShowOnly(int _value);
};
