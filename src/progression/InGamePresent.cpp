/*
 * Switches the widget between a merge counter and a delivery bike. Init must run first, because it
 * finds the child objects and connects the bike's button. SetText shows progress, Active brings in
 * the bike, and a tap restores the counter, opens the popup and then runs the stored callback.
 */
#include "progression/InGamePresent.h"

#include <string>

#include "app/Constant.h"
#include "app/UIManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sound/SoundManager.h"

TILERISE_COMPONENT(InGamePresent);

namespace {

engine::GameObject* Child(engine::Transform* parent, const char* path) {
    engine::Transform* t = parent->Find(path);
    return t ? t->gameObject() : nullptr;
}

}  // namespace

void InGamePresent::Init() {
    if (engine::GameObject* count = Child(transform(), "bonus_count/txtCount"))
        txtCount = count->GetComponent<engine::Text>();
    bikeObj = Child(transform(), "bike");
    presentObj = Child(transform(), "bonus_count");
    if (engine::GameObject* bike = bikeObj.Get())
        if (auto* button = bike->GetComponent<engine::Button>()) {
            // Clearing first keeps a second Init from stacking handlers, which would run the
            // reward step twice for one tap.
            button->onClick.RemoveAllListeners();
            button->onClick.AddListener([this] { OnClickRewardItem(); });
        }
    ShowCount(0);
}

void InGamePresent::ShowCount(int count) {
    if (engine::Text* text = txtCount.Get())
        text->text = std::to_string(count) + "/" + std::to_string(Constant::MERGE_PRESENT_COUNT);
}

void InGamePresent::SetText(int count) {
    // A count of 0 starts a new round and brings the counter back. Other counts change just the
    // text.
    if (count == 0) {
        if (engine::GameObject* present = presentObj.Get()) present->SetActive(true);
        if (engine::GameObject* bike = bikeObj.Get()) bike->SetActive(false);
    }
    ShowCount(count);
}

void InGamePresent::Active(std::function<void()> _callback) {
    // Stored before the early return, so a repeated call replaces the callback even while the bike
    // is already showing.
    callback = std::move(_callback);
    engine::GameObject* bike = bikeObj.Get();
    if (!bike || bike->activeSelf()) return;
    if (engine::GameObject* present = presentObj.Get()) present->SetActive(false);
    // The last ride left the bike at its end position, so it is moved back before it is shown.
    bike->transform()->localPosition = {kBikeStartX, 0, 0};
    bike->SetActive(true);
    engine::Tween::MoveLocal(bike, {kBikeEndX, 0, 0}, kBikeSeconds)
        .SetEase(engine::Ease::OutBounce);
    SoundManager::Instance()->playEffect(SoundManager::ui_bonus);
}

void InGamePresent::OnClickRewardItem() {
    if (engine::GameObject* present = presentObj.Get()) present->SetActive(true);
    ShowCount(0);
    if (engine::GameObject* bike = bikeObj.Get()) bike->SetActive(false);
    UIManager::Instance()->OpenPopup(UIManager::Delivery, true);
    // Runs last, after the widget is reset. The test is needed because calling an empty
    // std::function throws.
    if (callback) callback();
}
