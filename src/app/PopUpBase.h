// The base of every dialog: the open and close steps all popups share.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
class Text;
}

// Popups are made once from their template and then only shown and hidden, so every popup
// needs the same three moments: a one-time set-up, a refresh each time it opens and a
// clean-up each time it closes. Opening and closing also take care of the banner ad for
// the popups whose template asks for it, so no popup has to remember that itself.
class PopUpBase : public engine::Component {
public:
    bool bInit = false;
    // Set on the template: the banner ad is hidden while this popup is open.
    bool bBanberHidePop = false;
    // The popup's UIManager::ePopupType, set by its set-up.
    int PopupType = 0;

    // One-time set-up; called on every opening and does its work only the first time.
    virtual void Init() {}
    // Refreshes the contents; runs every time the popup opens.
    virtual void SettingPopup() {}
    // Runs every time the popup closes.
    virtual void CloseCallback() {}

    void Open();
    void Close();

    void Properties(engine::PropertyVisitor& v) override;

protected:
    // Widgets are found by their path below the popup at set-up; null when missing.
    engine::GameObject* FindChild(std::string_view path) const;
    template <typename T>
    T* FindChild(std::string_view path) const {
        engine::GameObject* child = FindChild(path);
        return child ? child->GetComponent<T>() : nullptr;
    }
    // Makes the button at path call fn when clicked.
    void OnClick(std::string_view path, std::function<void()> fn) const;
    // For widgets found by FindChild: a template without one leaves nothing to fill.
    static void SetText(engine::Text* label, std::string value);
    static void Show(engine::GameObject* widget, bool on);
};
