/*
 * Fills a stage card from the shared managers and turns a tap on it into a stage selection.
 * InitStageItem looks up the child objects on its first run, then paints the picture, the level
 * marks and the goals from StageManager and GetValue, and ends with the texts in the current
 * language. Index has to be assigned before that call, because the lookups of state, goal, picture
 * and name depend on it. Parts the scene lacks are skipped.
 */
#include "progression/StageItem.h"

#include <algorithm>
#include <string>

#include "app/Constant.h"
#include "app/MainScene.h"
#include "app/ResourceManager.h"
#include "app/SceneHandler.h"
#include "app/UIManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Material.h"
#include "progression/GetValue.h"
#include "progression/StageManager.h"
#include "text/LanguageManager.h"

TILERISE_COMPONENT(StageItem);

namespace {

// A null parent or an unknown path gives null, so lookups can be chained without checks in
// between.
engine::GameObject* Child(engine::Transform* parent, std::string_view path) {
    engine::Transform* found = parent ? parent->Find(path) : nullptr;
    return found ? found->gameObject() : nullptr;
}

template <typename T>
T* ChildComponent(engine::Transform* parent, std::string_view path) {
    engine::GameObject* g = Child(parent, path);
    return g ? g->GetComponent<T>() : nullptr;
}

void Show(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* obj = g.Get()) obj->SetActive(on);
}

// A stage whose first level a clear has just opened keeps its locked picture until the lobby
// reveals it, when its announcement comes up.
bool AwaitsReveal(int stage) {
    const StageManager* stages = StageManager::Instance();
    // This check also guards the iterator below: it holds just while UnlockCheckIndex lies inside
    // the list, so begin() + index is valid.
    if (!stages->CheckUnlockMode()) return false;
    const auto& pending = stages->UnlockCheckList;
    // The search starts at the current announcement, so entries before it no longer count.
    // Clearing stage 0 Normal can queue stage 0 level 1 and stage 1 Normal: stage 1 then awaits
    // its reveal, stage 0 does not.
    return std::any_of(pending.begin() + stages->UnlockCheckIndex, pending.end(),
                       [stage](const eStageIndexData& entry) {
                           return entry._stageIdx == stage &&
                                  entry._levelIdx == Constant::LEVEL_NORMAL;
                       });
}

}  // namespace

void StageItem::FindParts() {
    // The lookup runs once even if the card is filled again; a second pass would add another click
    // listener, and one tap would run OnClick twice.
    if (bFound_) return;
    bFound_ = true;
    engine::Transform* root = transform();
    if (auto* button = ChildComponent<engine::Button>(root, "stage_frame"))
        button->onClick.AddListener([this] { OnClick(); });
    imgThumbnail = ChildComponent<engine::Image>(root, "stage_frame/thumbnail");
    stageName_ = ChildComponent<engine::Text>(root, "stage_frame/ribbon/name");
    engine::Transform* mission = root->Find("mission");
    if (!mission) return;
    const auto& rows = mission->gameObject()->children();
    // Rows are matched to levels by child order under "mission", so reordering them in the scene
    // swaps levels. With fewer than three children the remaining references stay empty.
    for (size_t level = 0; level < rows_.size() && level < rows.size(); ++level) {
        engine::Transform* row = rows[level]->transform();
        rows_[level] = row->gameObject();
        objClearImg[level] = Child(row, "Cleared");
        objUnlockImg[level] = Child(row, "unlocked");
        objLockImg[level] = Child(row, "lock");
        GoalText[level] = ChildComponent<engine::Text>(row, "Text");
        levelNames_[level] = ChildComponent<engine::Text>(row, "name");
    }
}

void StageItem::InitStageItem() {
    FindParts();
    ShowThumbnail();
    GetValue* values = GetValue::Instance();
    for (int level = 0; level < Constant::LEVEL_COUNT; ++level) {
        const auto l = static_cast<size_t>(level);
        // All three marks go off first, so a card filled again after a state change shows just the
        // mark of its present state.
        Show(objClearImg[l], false);
        Show(objUnlockImg[l], false);
        Show(objLockImg[l], false);
        switch (GetCurrentStageState(level)) {
            case Constant::STAGE_STATE_CLEAR:
                Show(objClearImg[l], true);
                break;
            case Constant::STAGE_STATE_OPEN:
                Show(objUnlockImg[l], true);
                break;
            default:
                Show(objLockImg[l], true);
                break;
        }
        if (engine::Text* goal = GoalText[l].Get())
            goal->text = std::to_string(values->GetGoalValue(Index, level));
    }
    RefreshTexts();
}

void StageItem::ShowThumbnail() {
    engine::Image* image = imgThumbnail.Get();
    if (!image) return;
    const ResourceManager* art = ResourceManager::Instance();
    // A stage that is already open in the table still counts as locked here while its announcement
    // is pending.
    const bool open = GetCurrentStageState(Constant::LEVEL_NORMAL) != Constant::STAGE_STATE_CLOSE &&
                      !AwaitsReveal(Index);
    engine::Material* material = image->material();
    if (!material) {
        // Without its reveal material the card still tells a locked stage by its grey picture.
        image->set_sprite(art->GetThumbnailImage(Index, !open));
        return;
    }
    // With the material, the sprite is the coloured picture even for a locked stage; the grey one
    // goes into _LockedTex, and _Progress is 0 for locked and 1 for open.
    image->set_sprite(art->GetThumbnailImage(Index, false));
    material->SetTexture("_LockedTex", art->GetThumbnailImage(Index, true));
    material->SetFloat("_Progress", open ? 1.0f : 0.0f);
}

void StageItem::RefreshTexts() {
    const LanguageManager* text = LanguageManager::Instance();
    if (engine::Text* name = stageName_.Get())
        name->text = text->GetMsg(GetValue::Instance()->GetModNameKeyByStageIndex(Index));
    // Levels count from 0 but their text keys from 1: level 0 reads "dif1".
    for (size_t level = 0; level < levelNames_.size(); ++level)
        if (engine::Text* name = levelNames_[level].Get())
            name->text = text->GetMsg("dif" + std::to_string(level + 1));
}

void StageItem::OnClick() {
    if (Index == -1) return;
    MainScene* lobby = SceneHandler::Instance()->mainScene();
    // A card under a popup, a moving strip or a scene change is not there to be chosen.
    if (lobby && !lobby->CheckPossibleInput()) return;
    // The selection is stored before the popup opens, since GetCurStageClearValue answers for
    // iSelectStage.
    StageManager::Instance()->iSelectStage = Index;
    if (lobby) lobby->ResetClickValue();
    UIManager::Instance()->OpenPopup(UIManager::StageSelect, true);
}

int StageItem::GetCurrentStageState(int index) const {
    // An Index of -1 or a level outside the table reads as closed, so an unassigned card gets lock
    // marks.
    return StageManager::Instance()->GetStageClearValue(Index, index);
}

engine::GameObject* StageItem::LevelRow(int level) const {
    // Gives null for a level out of range, and also before InitStageItem has found the rows.
    if (level < 0 || level >= static_cast<int>(rows_.size())) return nullptr;
    return rows_[static_cast<size_t>(level)].Get();
}
