#include "text/LanguagePopUp.h"

#include <cstdio>
#include <string>

#include "app/UIManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"

TILERISE_COMPONENT(LanguagePopUp);

void LanguagePopUp::Init() {
    // A second run would register the popup again and append another set of buttons.
    if (bInit) return;
    bInit = true;
    PopupType = UIManager::Language;
    UIManager::Instance()->AddPopUpUI(UIManager::Language, this);
    gameObject()->SetActive(false);

    // Pressable only while the list is in front, so it closes the top popup unasked.
    OnClick("Top/Button_close", [] { UIManager::Instance()->ClosePopupUI(); });
    parent = FindChild("Scroll View/Viewport/Content");
    // With no content or no child the template stays unset, which BuildButtons reports.
    if (engine::GameObject* content = parent.Get();
        content && content->transform()->childCount() > 0)
        buttonTemplate = content->transform()->GetChild(0)->gameObject();
    txtTitle = FindChild<engine::Text>("Top/Title");
    BuildButtons();
}

void LanguagePopUp::BuildButtons() {
    engine::GameObject* content = parent.Get();
    engine::GameObject* source = buttonTemplate.Get();
    if (!content || !source) {
        // Without its list the popup would open empty and leave no way to pick a language.
        engine::LogError("popup {}: no button template under Scroll View/Viewport/Content",
                         name().c_str());
        return;
    }
    for (int i = 0; i < static_cast<int>(LanguageType::Max); ++i) {
        const auto type = static_cast<LanguageType>(i);
        engine::GameObject* copy = engine::Instantiate(source, content->transform());
        if (!copy) continue;
        auto* button = copy->GetComponent<LanguageButton>();
        if (!button) button = copy->AddComponent<LanguageButton>();
        languageButtons.emplace_back(button);
        const std::string country = LanguageManager::GetLanguageTypeStr(type);
        copy->set_name(country);
        button->SetData(country, type, [this] { RefreshButtons(); });
    }
    source->SetActive(false);
}

void LanguagePopUp::SettingPopup() {
    RefreshTitle();
    LanguageManager* languages = LanguageManager::Instance();
    // Opened again beneath another popup, it must still hold a single subscription.
    languages->UnSubscribe(TitleRefresh());
    languages->Subscribe(TitleRefresh());
}

void LanguagePopUp::CloseCallback() { LanguageManager::Instance()->UnSubscribe(TitleRefresh()); }

void LanguagePopUp::RefreshButtons() {
    for (const engine::Ref<LanguageButton>& button : languageButtons)
        if (LanguageButton* b = button.Get()) b->RefreshButton();
}

void LanguagePopUp::RefreshTitle() {
    if (engine::Text* title = txtTitle.Get())
        title->text = LanguageManager::Instance()->GetMsg("LanguageOption");
    // A language's own name may have been on its way when the list was built.
    for (const engine::Ref<LanguageButton>& button : languageButtons)
        if (LanguageButton* b = button.Get()) b->RefreshLabel();
}

LanguageManager::Refresh LanguagePopUp::TitleRefresh() {
    // Each call builds a new value, yet the same owner and operation text let UnSubscribe match
    // the earlier one.
    return {this, "RefreshTitle", [this] { RefreshTitle(); }};
}
