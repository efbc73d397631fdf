// The daily delivery truck: once a local day it drives in with a present of its own odds.
#pragma once

#include "progression/DeliveryPopUp.h"

// The same present as a delivery, carried in by a truck that drives in from the left
// edge and stops in the middle; its gift favours the stronger boosters.
class DeliveryTruckPupUp : public DeliveryPopUp {
public:
    static constexpr float kDriveSeconds = 0.9f;
    // The truck's start, left of the popup, in interface units from its resting place.
    static constexpr float kDriveFrom = -1100;

    engine::Ref<engine::GameObject> truckObj;

    void Init() override;

protected:
    int Kind() const override;
    const char* MessageId() const override { return "delivery2"; }
    void Draw() override;
    void OnOpened() override;
    const char* PresentPath() const override { return "truck/present"; }

private:
    engine::Vector2 truckRest_;
};
