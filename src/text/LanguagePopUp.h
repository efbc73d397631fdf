// The language list of the settings: one button per display language.
#pragma once

#include <vector>

#include "app/PopUpBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "text/LanguageButton.h"

// The player picks the display language here. The list is built once from one button
// template, in language order, each copy named by its country text; the popup stays open
// after a pick, so the player sees the list re-highlighted and the title relabelled in the
// new language at once, and can pick again before closing it.
class LanguagePopUp : public PopUpBase {
public:
    engine::Ref<engine::Text> txtTitle;
    // The list content ("Scroll View/Viewport/Content") and its first child, the template.
    engine::Ref<engine::GameObject> parent;
    engine::Ref<engine::GameObject> buttonTemplate;
    std::vector<engine::Ref<LanguageButton>> languageButtons;

    void Init() override;
    // Shows the title in the current language and follows language changes while open.
    void SettingPopup() override;
    void CloseCallback() override;
    void RefreshButtons();

private:
    // The buttons, one per language, copied from the template.
    void BuildButtons();
    void RefreshTitle();
    // The subscription of RefreshTitle to language changes.
    LanguageManager::Refresh TitleRefresh();
};
