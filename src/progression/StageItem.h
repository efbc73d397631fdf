// A stage card of the lobby's strip: the stage's picture, name and three levels.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The lobby shows each stage as a card the player can read at a glance: the city in colour
// once its first level is open (its locked grey before), and one row per level with a mark
// for cleared, open or locked and the goal building's number. A tap on the card opens that
// stage's level select. The card is laid out in the scene; the lobby tells it its stage
// (Index) and asks it to fill itself in.
class StageItem : public engine::Component {
public:
    // The marks of the three level rows, by level: cleared, open, locked.
    std::array<engine::Ref<engine::GameObject>, 3> objClearImg;
    std::array<engine::Ref<engine::GameObject>, 3> objUnlockImg;
    std::array<engine::Ref<engine::GameObject>, 3> objLockImg;
    // The goal numbers of the three levels.
    std::array<engine::Ref<engine::Text>, 3> GoalText;
    engine::Ref<engine::Image> imgThumbnail;
    // The stage shown, 0-6; -1 until the lobby assigns one.
    int Index = -1;

    // Attaches the card's button and shows the stage's picture, marks and goals.
    void InitStageItem();
    // Writes the stage's name and the level names in the current language.
    void RefreshTexts();
    // Opens the level select of this card's stage.
    void OnClick();
    // The state (closed, open, cleared) of level `index` of this card's stage.
    int GetCurrentStageState(int index) const;
    engine::Image* GetThumbnail() const { return imgThumbnail.Get(); }
    // The row of a level: its marks, goal, name and unlock effect.
    engine::GameObject* LevelRow(int level) const;

private:
    void FindParts();
    void ShowThumbnail();

    bool bFound_ = false;
    std::array<engine::Ref<engine::GameObject>, 3> rows_;
    std::array<engine::Ref<engine::Text>, 3> levelNames_;
    engine::Ref<engine::Text> stageName_;
};
