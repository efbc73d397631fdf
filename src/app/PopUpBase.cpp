/*
 * Carries out the shared opening and closing of popups and gives them null-tolerant helpers for
 * finding and filling their widgets. Open and Close call the virtual hooks around switching the
 * object on and off, and handle the banner when bBanberHidePop is set.
 */
#include "app/PopUpBase.h"

#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/AdmobManager.h"

void PopUpBase::Open() {
    // Contents are refreshed while the popup is still hidden, so old texts do not show first.
    SettingPopup();
    if (bBanberHidePop) AdmobManager::Instance()->HideBannerAD();
    gameObject()->SetActive(true);
}

void PopUpBase::Close() {
    // The banner only belongs on the board; elsewhere it stays hidden.
    if (bBanberHidePop && engine::SceneManager::GetActiveScene()->name() == "game")
        AdmobManager::Instance()->ShowBannerAD();
    // The hook runs before the object is switched off, so it still finds the popup active.
    CloseCallback();
    gameObject()->SetActive(false);
}

void PopUpBase::Properties(engine::PropertyVisitor& v) { v("bBanberHidePop", bBanberHidePop); }

engine::GameObject* PopUpBase::FindChild(std::string_view path) const {
    engine::Transform* child = transform()->Find(path);
    return child ? child->gameObject() : nullptr;
}

void PopUpBase::OnClick(std::string_view path, std::function<void()> fn) const {
    auto* button = FindChild<engine::Button>(path);
    if (!button) {
        // A template that lost a button would leave the player stuck in its popup.
        engine::LogError("popup {}: no button at {}", name().c_str(), std::string(path).c_str());
        return;
    }
    // Listeners add up: binding the same path twice runs both functions on one click, so this
    // belongs in the one-time set-up.
    button->onClick.AddListener(std::move(fn));
}

void PopUpBase::SetText(engine::Text* label, std::string value) {
    if (label) label->text = std::move(value);
}

void PopUpBase::Show(engine::GameObject* widget, bool on) {
    if (widget) widget->SetActive(on);
}
