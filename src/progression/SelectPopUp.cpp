/*
 * Lets the player pick a level of the selected stage and starts the game with it. Init resolves
 * the children of the level areas and SettingPopup refills them from StageManager and GetValue;
 * both reach the members through RowOf, so one loop serves all levels. StageManager's
 * UnlockCheckList ties two parts together: an open level still listed there gets a delayed light,
 * and StartLevel starts nothing until the list is empty. A click that passes the checks stores
 * level and goal in StageManager before the game loads.
 */
#include "progression/SelectPopUp.h"

#include <string>

#include "app/Constant.h"
#include "app/ResourceManager.h"
#include "app/SceneHandler.h"
#include "app/UIManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/GetValue.h"
#include "progression/StageManager.h"
#include "sound/SoundManager.h"
#include "text/LanguageManager.h"

TILERISE_COMPONENT(SelectPopUp);

namespace {

// The level areas under the popup, in level order.
constexpr const char* kLevelPaths[Constant::LEVEL_COUNT] = {"normal", "Expert", "Master"};
// Language keys, not display text. The index is the level, as in kLevelPaths, so both tables must
// keep the same order.
constexpr const char* kLevelNames[Constant::LEVEL_COUNT] = {"dif1", "dif2", "dif3"};

// The light on a newly opened level: it pops up and then turns slowly for as long as it shows.
constexpr float kEffectPopSeconds = 0.35f;
constexpr float kEffectTurnSeconds = 6.0f;

// Path of a child inside a level's area: level 1 and "lock" give "Expert/lock". The level indexes
// the table unchecked, so it must be at least 0 and below LEVEL_COUNT.
std::string Path(int level, const char* child) {
    return std::string(kLevelPaths[level]) + "/" + child;
}

// Stage and level must both match: the same level waiting in another stage does not count.
bool IsPending(int stage, int level) {
    for (const eStageIndexData& entry : StageManager::Instance()->UnlockCheckList)
        if (entry._stageIdx == stage && entry._levelIdx == level) return true;
    return false;
}

}  // namespace

void SelectPopUp::Init() {
    // Without this a second call would register the popup and its click handlers again.
    if (bInit) return;
    bInit = true;
    PopupType = UIManager::StageSelect;
    UIManager::Instance()->AddPopUpUI(UIManager::StageSelect, this);
    gameObject()->SetActive(false);

    for (int level = 0; level < Constant::LEVEL_COUNT; ++level) {
        // Holds pointers to this popup's own Refs, so the assignments through it fill the members.
        const Row row = RowOf(level);
        *row.thumbnail = FindChild<engine::Image>(Path(level, "mission_icon"));
        *row.goal = FindChild<engine::Text>(Path(level, "mission_icon/number"));
        *row.effect = FindChild(Path(level, "unlock_effect"));
        *row.mode = FindChild<engine::Text>(Path(level, "mode"));
        *row.target = FindChild<engine::Text>(Path(level, "name"));
        Arr_LockIcon[static_cast<size_t>(level)] = FindChild(Path(level, "lock"));
    }
    Text_Title = FindChild<engine::Text>("BG/titleBG/Text");
    mCloseBtn = FindChild("close_button");

    // The whole area is the button, locked or not; StartLevel decides what a click on a closed
    // level does.
    OnClick(kLevelPaths[Constant::LEVEL_NORMAL], [this] { OnClick_Beginner(); });
    OnClick(kLevelPaths[Constant::LEVEL_EXPERT], [this] { OnClick_Expert(); });
    OnClick(kLevelPaths[Constant::LEVEL_MASTER], [this] { OnClick_Master(); });
    OnClick("close_button/TouchArea", [this] { OnClick_Close(); });
}

// Hands out pointers to members, valid only as long as the popup exists. The braces fill Row by
// position, and goal, mode and target are all texts, so a swapped pair would go unnoticed by the
// compiler. Any level other than normal and expert gets the master row.
SelectPopUp::Row SelectPopUp::RowOf(int level) {
    switch (level) {
        case Constant::LEVEL_NORMAL:
            return {&Thumbnail_Normal, &Thumbnail_Text_Normal, &unlockEffectNormal, &Text_Normal,
                    &Text_Normal_Target};
        case Constant::LEVEL_EXPERT:
            return {&Thumbnail_Expert, &Thumbnail_Text_Expert, &unlockEffectExpert, &Text_Expert,
                    &Text_Expert_Target};
        default:
            return {&Thumbnail_Master, &Thumbnail_Text_Master, &unlockEffectMaster, &Text_Master,
                    &Text_Master_Target};
    }
}

void SelectPopUp::SettingPopup() {
    StageManager* stages = StageManager::Instance();
    const GetValue* values = GetValue::Instance();
    const LanguageManager* text = LanguageManager::Instance();
    const ResourceManager* art = ResourceManager::Instance();
    const int stage = stages->iSelectStage;
    // A light still waiting from an earlier opening must not fall on this one.
    CancelInvoke();

    SetText(Text_Title, text->GetMsg(values->GetModNameKeyByStageIndex(stage)));
    for (int level = 0; level < Constant::LEVEL_COUNT; ++level) {
        const Row row = RowOf(level);
        SetText(*row.mode, text->GetMsg(kLevelNames[level]));
        SetText(*row.target, text->GetMsg(values->GetTargetNameKey(stage, level)));
        if (engine::GameObject* effect = row.effect->Get()) {
            // The turning tween loops without end, so one left from an earlier opening is
            // cancelled before the light is hidden.
            engine::Tween::Cancel(effect);
            effect->SetActive(false);
        }

        const int state = stages->GetCurStageClearValue(level);
        const int goal = values->GetGoalValue(stage, level);
        if (engine::Image* thumbnail = row.thumbnail->Get()) {
            thumbnail->set_sprite(art->GetBIconImage(values->GetMissionIconName(stage, goal)));
            // Goal buildings stay silhouettes until they have been built.
            thumbnail->color = state == Constant::STAGE_STATE_CLEAR ? engine::Color::white()
                                                                    : engine::Color::black();
        }
        Show(Arr_LockIcon[static_cast<size_t>(level)], state == Constant::STAGE_STATE_CLOSE);
        // The light needs both: a level that is open and is still in UnlockCheckList. The lambda
        // keeps a pointer to the member Ref, not to the object, so Get() runs only once
        // unlockDelay is over, and ShowUnlockEffect ignores a null.
        if (state == Constant::STAGE_STATE_OPEN && IsPending(stage, level))
            Invoke([this, effect = row.effect] { ShowUnlockEffect(effect->Get()); }, unlockDelay);
        SetText(*row.goal, std::to_string(goal));
    }

    // During an announcement the popup closes with it, never on its own.
    Show(mCloseBtn, !stages->bUnlockMode);
}

// Visits the base's properties first, then the delay before the unlock light and the flag that
// lets StartLevel accept closed levels.
void SelectPopUp::Properties(engine::PropertyVisitor& v) {
    PopUpBase::Properties(v);
    v("unlockDelay", unlockDelay);
    v("isUnlockMode", isUnlockMode);
}

void SelectPopUp::OnClick_Beginner() { StartLevel(Constant::LEVEL_NORMAL); }
void SelectPopUp::OnClick_Expert() { StartLevel(Constant::LEVEL_EXPERT); }
void SelectPopUp::OnClick_Master() { StartLevel(Constant::LEVEL_MASTER); }

void SelectPopUp::OnClick_Close() {
    UIManager* ui = UIManager::Instance();
    if (ui->CheckCurrentPopUpFocus(UIManager::StageSelect)) ui->ClosePopupUI();
}

void SelectPopUp::StartLevel(int level) {
    UIManager* ui = UIManager::Instance();
    StageManager* stages = StageManager::Instance();
    SceneHandler* scenes = SceneHandler::Instance();
    // Nothing starts while the popup is covered, a scene change runs or openings wait to be
    // announced.
    if (!ui->CheckCurrentPopUpFocus(UIManager::StageSelect) || scenes->bIsLoading ||
        !stages->UnlockCheckList.empty())
        return;
    SoundManager* sound = SoundManager::Instance();
    // With isUnlockMode set a closed level starts like an open one; otherwise it only honks and
    // the popup stays open.
    if (stages->GetCurStageClearValue(level) == Constant::STAGE_STATE_CLOSE && !isUnlockMode) {
        sound->playEffect(SoundManager::ui_honk);
        return;
    }
    sound->playEffect(SoundManager::sfx_clockding);
    ui->ClosePopupUI();
    // Both are set before LoadGame, so the choice is in place when loading begins. The goal comes
    // from the same lookup whose number SettingPopup shows.
    stages->iSelectLevel = level;
    stages->iClearGoal = GetValue::Instance()->GetGoalValue(stages->iSelectStage, level);
    scenes->LoadGame();
}

void SelectPopUp::ShowUnlockEffect(engine::GameObject* effect) {
    if (!effect) return;
    // Cancelled first, so that showing the light again does not leave two turns running on it.
    engine::Tween::Cancel(effect);
    effect->transform()->localScale = engine::Vector3::zero();
    effect->SetActive(true);
    // Grows from the zero scale set above; OutBack overshoots full size a little and settles at
    // one.
    engine::Tween::Scale(effect, engine::Vector3::one(), kEffectPopSeconds)
        .SetEase(engine::Ease::OutBack);
    // 360 degrees in 6 seconds is 60 degrees a second. The linear ease keeps that speed from one
    // loop into the next, and -1 repeats it until Tween::Cancel.
    engine::Tween::RotateAdd(effect, {0, 0, -360}, kEffectTurnSeconds)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1);
}
