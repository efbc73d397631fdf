/*
 * Runs the present popup from registration to the gift. Init wires the button once, SettingPopup
 * resets the state at each opening, and a tap goes through OnClickPresent to Draw, which asks the
 * reward manager for the gift. Kind, Draw, OnOpened and the path are virtual, so a variant changes
 * those steps and keeps the flow.
 */
#include "progression/DeliveryPopUp.h"

#include "app/ResourceManager.h"
#include "app/UIManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/RewardManager.h"
#include "services/AdmobManager.h"
#include "text/LanguageManager.h"

TILERISE_COMPONENT(DeliveryPopUp);

int DeliveryPopUp::Kind() const { return UIManager::Delivery; }

void DeliveryPopUp::Init() {
    if (bInit) return;
    const auto kind = static_cast<UIManager::ePopupType>(Kind());
    PopupType = kind;
    UIManager::Instance()->AddPopUpUI(kind, this);
    gameObject()->SetActive(false);
    presentImage = FindChild<engine::Image>(PresentPath());
    txtDelivery = FindChild<engine::Text>("Text");
    // The press counts only while the popup manager reports focus for this kind, asked at the time
    // of the tap.
    OnClick(PresentPath(), [this] {
        if (UIManager::Instance()->CheckCurrentPopUpFocus(
                static_cast<UIManager::ePopupType>(Kind())))
            OnClickPresent();
    });
    ShowPresent(presentSprite);
    bInit = true;
}

void DeliveryPopUp::ShowPresent(const std::string& sprite) {
    if (engine::Image* image = presentImage.Get())
        image->set_sprite(ResourceManager::Instance()->GetUIImage(sprite));
}

void DeliveryPopUp::SettingPopup() {
    SetText(txtDelivery, LanguageManager::Instance()->GetMsg(MessageId()));
    UIManager::Instance()->bDisableBackKey = true;
    AdmobManager::Instance()->isDeleveryEnabled = true;
    // The same object serves every opening, so the flag and the closed picture must be put back
    // here.
    opened_ = false;
    ShowPresent(presentSprite);
    OnOpened();
}

void DeliveryPopUp::OnClickPresent() {
    // One gift per present: a second tap before the reward popup covers it gives nothing.
    if (opened_) return;
    // Set before Draw, so a tap arriving while the gift is being drawn is already refused.
    opened_ = true;
    Draw();
    ShowPresent(presentOpenSprite);
}

void DeliveryPopUp::Draw() { RewardManager::Instance()->Delevery(); }

void DeliveryPopUp::CloseCallback() { AdmobManager::Instance()->isDeleveryEnabled = false; }

void DeliveryPopUp::Properties(engine::PropertyVisitor& v) {
    PopUpBase::Properties(v);
    v("presentSprite", presentSprite);
    v("presentOpenSprite", presentOpenSprite);
}
