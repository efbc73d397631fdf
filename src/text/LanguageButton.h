// One language of the language list: its name in itself, highlighted while it is current.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "text/LanguageManager.h"

// A player who cannot read the current language must still find their own, so every entry
// of the list names its language in that language and draws it with that language's faces,
// whatever the rest of the interface shows. The entry of the current language is the dark
// one; a press makes its language current and tells every subscribed screen.
class LanguageButton : public engine::Component {
public:
    engine::Color _normalColor{149 / 255.0f, 98 / 255.0f, 129 / 255.0f, 1};
    engine::Color _selectedColor{82 / 255.0f, 51 / 255.0f, 70 / 255.0f, 1};
    // The label: the first text among the button's children.
    engine::Ref<engine::Text> txtLanguage;
    // The button's own image, coloured by the selection.
    engine::Ref<engine::Image> buttonImage;
    std::string _languageTypeStr;
    LanguageType _languageType = LanguageType::Max;
    // Runs after a press, before the screens hear of the change.
    std::function<void()> _clickCallback;

    // The button's press makes its language current.
    void Awake() override;

    // Binds the button to its language and shows it.
    void SetData(const std::string& languageTypeStr, LanguageType languageType,
                 std::function<void()> clickCallback);
    // Colours the button by whether its language is the current one.
    void RefreshButton();
    // Reads the label again from its language's table (which may have landed since).
    void RefreshLabel();
    void OnClickButton();

    void Properties(engine::PropertyVisitor& v) override;
};
