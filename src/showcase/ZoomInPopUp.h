// The presentation of the goal building at the end of a level clear.
#pragma once

#include <string>

#include "app/PopUpBase.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

// While the clear production circles the new goal building, this popup names it and tells
// its story: the title bar drops in from the top, the text panel rises from the bottom, the
// narration starts and the text scrolls along with it, so a player who only listens still
// sees the words go by. Once the narration is over the text is the player's to scroll.
// Closing it is the way on from a cleared level: the victory popup opens and the board
// hands the screen back to its own camera.
class ZoomInPopUp : public PopUpBase {
public:
    static constexpr float kSlideSeconds = 1.0f;
    static constexpr float kTitleShownY = -80.0f;
    static constexpr float kPanelShownY = 50.0f;
    // From the panel being in place to the narration, and from the narration to the scroll.
    static constexpr float kVoiceDelaySeconds = 0.5f;

    engine::Ref<engine::Text> txtTitle;
    engine::Ref<engine::Text> txtDesc;
    engine::Ref<engine::RectTransform> viewPortRect;
    engine::Ref<engine::RectTransform> contentRect;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::RectTransform> titleRectTransform;
    engine::Ref<engine::RectTransform> scrollRectTransform;

    void Init() override;
    void SettingPopup() override;
    void CloseCallback() override;
    void OnEnable() override;

    void OnClickClose();
    void PlayVoice();
    void EndScroll();
    void UpdateTitleRectTransform(float value);
    void UpdateScrollRectTransform(float value);
    void UpdateValue(float value);

    // The entrance: both panels slide in, then the narration plays and the text follows it.
    engine::Coroutine delayCor();

    // "vo_3_1024" for stage index 2 and value 1024; the name and description keys alike.
    static std::string VoiceName(int stage, int value);
    static std::string NameKey(int stage, int value);
    static std::string DescKey(int stage, int value);

private:
    // How far the content must rise for the last line to reach the viewport's bottom edge.
    float ScrollDistance() const;
};
