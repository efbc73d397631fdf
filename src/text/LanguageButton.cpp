/*
 * Ties a button of the language list to one language and switches the game to it on a press.
 * SetData has to run before a press: it finds the label and image that the refreshes write to and
 * stores the language the click uses. The press changes the shared LanguageManager, which then
 * tells the subscribed screens.
 */
#include "text/LanguageButton.h"

#include <utility>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

TILERISE_COMPONENT(LanguageButton);

void LanguageButton::Awake() {
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.AddListener([this] { OnClickButton(); });
}

void LanguageButton::SetData(const std::string& languageTypeStr, LanguageType languageType,
                             std::function<void()> clickCallback) {
    buttonImage = GetComponent<engine::Image>();
    txtLanguage = GetComponentInChildren<engine::Text>(true);
    _languageTypeStr = languageTypeStr;
    _languageType = languageType;
    _clickCallback = std::move(clickCallback);
    RefreshLabel();
    RefreshButton();
}

void LanguageButton::RefreshLabel() {
    if (engine::Text* label = txtLanguage.Get()) {
        label->text = LanguageManager::Instance()->GetMsg("Language", _languageTypeStr);
        // Han characters take the form of the language they name, not the current one's.
        label->language = LanguageManager::SystemLanguageOf(_languageType);
    }
}

void LanguageButton::RefreshButton() {
    const bool current = LanguageManager::Instance()->mCountryStr == _languageTypeStr;
    if (engine::Image* image = buttonImage.Get())
        image->color = current ? _selectedColor : _normalColor;
}

void LanguageButton::OnClickButton() {
    LanguageManager* languages = LanguageManager::Instance();
    // The type and the country text change together, before anyone is told: lookups go by the
    // text, fonts and the stored choice by the type.
    languages->meCurLanguageType = _languageType;
    languages->mCountryStr = _languageTypeStr;
    if (_clickCallback) _clickCallback();
    languages->NotifyLanguageChange();
}

void LanguageButton::Properties(engine::PropertyVisitor& v) {
    v("_normalColor", _normalColor);
    v("_selectedColor", _selectedColor);
}
