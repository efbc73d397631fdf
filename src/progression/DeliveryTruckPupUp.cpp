/*
 * Adds a truck that drives in to the delivery popup and draws its gift from the truck's own reward
 * call; the tap handling stays with the base class.
 */
#include "progression/DeliveryTruckPupUp.h"

#include "app/UIManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "progression/RewardManager.h"
#include "sound/SoundManager.h"

TILERISE_COMPONENT(DeliveryTruckPupUp);

int DeliveryTruckPupUp::Kind() const { return UIManager::DeliveryTruck; }

void DeliveryTruckPupUp::Init() {
    if (bInit) return;
    truckObj = FindChild("truck");
    // The rest position is read once, before OnOpened ever moves the truck; read later, it could
    // catch the truck in mid-drive.
    if (engine::GameObject* truck = truckObj.Get())
        if (auto* rect = dynamic_cast<engine::RectTransform*>(truck->transform()))
            truckRest_ = rect->anchoredPosition;
    DeliveryPopUp::Init();
}

void DeliveryTruckPupUp::OnOpened() {
    engine::GameObject* truck = truckObj.Get();
    if (!truck) return;
    auto* rect = dynamic_cast<engine::RectTransform*>(truck->transform());
    if (!rect) return;
    // Puts the truck back at the start, offset sideways only, so every opening replays the drive.
    rect->anchoredPosition = {truckRest_.x + kDriveFrom, truckRest_.y};
    engine::Tween::MoveAnchored(truck, truckRest_, kDriveSeconds).SetEase(engine::Ease::OutBack);
    SoundManager::Instance()->playEffect(SoundManager::ui_bonus);
}

void DeliveryTruckPupUp::Draw() { RewardManager::Instance()->DeleveryTruck(); }
