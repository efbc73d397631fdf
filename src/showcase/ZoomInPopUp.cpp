/*
 * Presents the cleared goal building as a timed sequence and then leads on to the victory popup.
 * Init looks up the children once, SettingPopup fills in the texts and parks both panels off
 * screen, and OnEnable starts delayCor, which slides, narrates and scrolls in turn. The tweens
 * start from wherever SettingPopup left the panels, so it has to run before they begin. Stage and
 * goal value come from StageManager whenever they are needed, and scrolling by hand stays locked
 * until EndScroll.
 */
#include "showcase/ZoomInPopUp.h"

#include <algorithm>

#include "app/SceneHandler.h"
#include "app/UIManager.h"
#include "board/MetroGame.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "progression/StageManager.h"
#include "sound/SoundManager.h"
#include "text/LanguageManager.h"

TILERISE_COMPONENT(ZoomInPopUp);

namespace {

// Shared by the name, description and voice keys, so the three stay in step. The stage index
// counts from zero and the key from one: stage 0 with value 64 gives "1_64".
std::string StageValue(int stage, int value) {
    return std::to_string(stage + 1) + "_" + std::to_string(value);
}

// Gives null for a missing object as well as for one whose transform is not a RectTransform, so
// callers need one check only.
engine::RectTransform* RectOf(engine::GameObject* obj) {
    return obj ? dynamic_cast<engine::RectTransform*>(obj->transform()) : nullptr;
}

// Read afresh at each call: text, voice and scroll time agree only as long as the selection does
// not change while the popup is open.
int ClearedStage() { return StageManager::Instance()->iSelectStage; }
int ClearedGoal() { return StageManager::Instance()->iClearGoal; }

}  // namespace

std::string ZoomInPopUp::NameKey(int stage, int value) { return StageValue(stage, value); }
std::string ZoomInPopUp::DescKey(int stage, int value) {
    return "Desc_" + StageValue(stage, value);
}
std::string ZoomInPopUp::VoiceName(int stage, int value) {
    return "vo_" + StageValue(stage, value);
}

// bInit is set last, so an activation during the set-up does not start the entrance, and a second
// call returns at once.
void ZoomInPopUp::Init() {
    if (bInit) return;
    PopupType = UIManager::ZoomIn;
    UIManager::Instance()->AddPopUpUI(UIManager::ZoomIn, this);
    gameObject()->SetActive(false);

    OnClick("Scroll View/close_button", [this] { OnClickClose(); });
    txtTitle = FindChild<engine::Text>("titlebg/title");
    txtDesc = FindChild<engine::Text>("Scroll View/Viewport/Content/Text");
    viewPortRect = RectOf(FindChild("Scroll View/Viewport"));
    contentRect = RectOf(FindChild("Scroll View/Viewport/Content"));
    scrollRect = FindChild<engine::ScrollRect>("Scroll View");
    titleRectTransform = RectOf(FindChild("titlebg"));
    scrollRectTransform = RectOf(FindChild("Scroll View"));
    bInit = true;
}

void ZoomInPopUp::SettingPopup() {
    // The text moves only as the narration drives it until the scroll is over.
    if (engine::ScrollRect* scroll = scrollRect.Get()) {
        // EndScroll sets these three properties again for the player, so a further lock added here
        // needs its release there.
        scroll->inertia = false;
        scroll->vertical = false;
        scroll->movementType = engine::ScrollRect::MovementType::Unrestricted;
        scroll->StopMovement();
    }
    // Both panels wait just off screen, each beyond its own edge.
    if (engine::RectTransform* title = titleRectTransform.Get())
        title->anchoredPosition = {0, title->rect().height};
    // A panel 600 units high starts at y = -600 and rises to kPanelShownY; the title mirrors this
    // from above, moving down from its own height to kTitleShownY.
    if (engine::RectTransform* panel = scrollRectTransform.Get())
        panel->anchoredPosition = {0, -panel->rect().height};
    // The last opening left the content scrolled up by ScrollDistance, so it goes back to the top.
    if (engine::RectTransform* content = contentRect.Get()) content->anchoredPosition = {0, 0};

    const int stage = ClearedStage(), value = ClearedGoal();
    LanguageManager* text = LanguageManager::Instance();
    SetText(txtTitle, text->GetMsg(NameKey(stage, value)));
    SetText(txtDesc, text->GetMsg(DescKey(stage, value)));
}

void ZoomInPopUp::OnEnable() {
    // Made from its template the popup is active once before its set-up; that is no opening.
    if (bInit) StartCoroutine(delayCor());
}

// The title slides from 0 to 1 s, the panel from 1 to 2 s, the voice starts at 2 s and the scroll
// at 2.5 s. The scroll lasts as long as the voice, so with an 8 s narration it ends at 10.5 s,
// half a second after the last word.
engine::Coroutine ZoomInPopUp::delayCor() {
    // The start positions are read only after the opening frame is over, so positions set during
    // that frame count.
    co_await engine::EndOfFrame();
    if (engine::RectTransform* title = titleRectTransform.Get())
        engine::Tween::Value(gameObject(), title->anchoredPosition.y, kTitleShownY, kSlideSeconds)
            .OnUpdate([this](float v) { UpdateTitleRectTransform(v); });
    // The tween runs on its own; waiting for the same constant is what keeps the panel back until
    // the title has arrived.
    co_await engine::WaitForSeconds(kSlideSeconds);
    if (engine::RectTransform* panel = scrollRectTransform.Get())
        engine::Tween::Value(gameObject(), panel->anchoredPosition.y, kPanelShownY, kSlideSeconds)
            .OnUpdate([this](float v) { UpdateScrollRectTransform(v); });
    co_await engine::WaitForSeconds(kSlideSeconds);
    PlayVoice();
    co_await engine::WaitForSeconds(kVoiceDelaySeconds);

    // A missing voice still yields a positive length, so the text scrolls by even when nothing is
    // heard.
    const float seconds =
        SoundManager::Instance()->GetVoiceLength(VoiceName(ClearedStage(), ClearedGoal()));
    if (engine::RectTransform* content = contentRect.Get())
        engine::Tween::Value(gameObject(), content->anchoredPosition.y, ScrollDistance(), seconds)
            .OnUpdate([this](float v) { UpdateValue(v); });
    // Waited for here rather than scheduled, so that a close before then cancels it.
    co_await engine::WaitForSeconds(seconds);
    EndScroll();
}

// With a text 900 high, a padding of 40 and a viewport of 600 the content rises by 340; a text of
// 500 would give -60 and is held at 0.
float ZoomInPopUp::ScrollDistance() const {
    const engine::Text* desc = txtDesc.Get();
    const engine::RectTransform* viewport = viewPortRect.Get();
    const engine::RectTransform* content = contentRect.Get();
    if (!desc || !viewport || !content) return 0;
    float distance = engine::LayoutUtility::GetPreferredHeight(RectOf(desc->gameObject())) -
                     viewport->rect().height;
    if (const auto* layout = content->gameObject()->GetComponent<engine::VerticalLayoutGroup>())
        distance += static_cast<float>(layout->padding.vertical());
    // A text that fits its window stays where it is rather than sinking out of it.
    return std::max(distance, 0.0f);
}

void ZoomInPopUp::UpdateTitleRectTransform(float value) {
    if (engine::RectTransform* title = titleRectTransform.Get())
        title->anchoredPosition = {0, value};
}

void ZoomInPopUp::UpdateScrollRectTransform(float value) {
    if (engine::RectTransform* panel = scrollRectTransform.Get())
        panel->anchoredPosition = {0, value};
}

void ZoomInPopUp::UpdateValue(float value) {
    if (engine::RectTransform* content = contentRect.Get())
        content->anchoredPosition = {content->anchoredPosition.x, value};
}

// Passing false plays the voice on the effect source, so it stays silent when effects are muted.
// CloseCallback has to pass the same flag to stop it.
void ZoomInPopUp::PlayVoice() {
    SoundManager::Instance()->playVoice(VoiceName(ClearedStage(), ClearedGoal()), false);
}

void ZoomInPopUp::EndScroll() {
    if (engine::ScrollRect* scroll = scrollRect.Get()) {
        scroll->inertia = true;
        scroll->movementType = engine::ScrollRect::MovementType::Elastic;
        scroll->vertical = true;
    }
}

// ClosePopupUI takes no popup type, so the focus check is what ties it to this one. It also makes
// a click without focus do nothing. Victory opens only after this popup has been closed.
void ZoomInPopUp::OnClickClose() {
    UIManager* ui = UIManager::Instance();
    if (!ui->CheckCurrentPopUpFocus(UIManager::ZoomIn)) return;
    ui->ClosePopupUI();
    ui->OpenPopup(UIManager::Victory, true);
    if (MetroGame* board = SceneHandler::Instance()->metroGame()) board->EndZoomInProduction();
}

void ZoomInPopUp::CloseCallback() {
    // The tween callbacks write to the panels through this popup, so they are cancelled before the
    // text is cleared and the voice stopped.
    engine::Tween::Cancel(gameObject());
    if (engine::Text* desc = txtDesc.Get()) desc->text.clear();
    SoundManager::Instance()->StopVoice(false);
}
