// The level select of one stage: its three levels with their goal buildings, and the door to
// the board.
#pragma once

#include <array>

#include "app/PopUpBase.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

// Every game starts here. The three goal buildings of the selected stage stand in a column,
// each a silhouette until its level is cleared and padlocked while it is still closed, so the
// player sees at a glance what is left to build. While the lobby announces newly opened
// levels the same popup is the stage to the announcement: the level just opened lights up,
// and nothing can be started or closed until the announcement is over.
class SelectPopUp : public PopUpBase {
public:
    // Seconds between the opening and the light on a newly opened level.
    float unlockDelay = 0.4f;
    // Set on the template for a build in which closed levels may be played.
    bool isUnlockMode = false;

    engine::Ref<engine::Image> Thumbnail_Normal;
    engine::Ref<engine::Image> Thumbnail_Expert;
    engine::Ref<engine::Image> Thumbnail_Master;
    engine::Ref<engine::GameObject> unlockEffectNormal;
    engine::Ref<engine::GameObject> unlockEffectExpert;
    engine::Ref<engine::GameObject> unlockEffectMaster;
    engine::Ref<engine::Text> Thumbnail_Text_Normal;
    engine::Ref<engine::Text> Thumbnail_Text_Expert;
    engine::Ref<engine::Text> Thumbnail_Text_Master;
    engine::Ref<engine::Text> Text_Title;
    engine::Ref<engine::Text> Text_Normal;
    engine::Ref<engine::Text> Text_Expert;
    engine::Ref<engine::Text> Text_Master;
    engine::Ref<engine::Text> Text_Normal_Target;
    engine::Ref<engine::Text> Text_Expert_Target;
    engine::Ref<engine::Text> Text_Master_Target;
    // By level.
    std::array<engine::Ref<engine::GameObject>, 3> Arr_LockIcon;
    engine::Ref<engine::GameObject> mCloseBtn;

    void Init() override;
    void SettingPopup() override;
    void Properties(engine::PropertyVisitor& v) override;

    void OnClick_Beginner();
    void OnClick_Expert();
    void OnClick_Master();
    void OnClick_Close();

private:
    // The widgets of one level's row.
    struct Row {
        engine::Ref<engine::Image>* thumbnail;
        engine::Ref<engine::Text>* goal;
        engine::Ref<engine::GameObject>* effect;
        engine::Ref<engine::Text>* mode;
        engine::Ref<engine::Text>* target;
    };
    Row RowOf(int level);
    void StartLevel(int level);
    void ShowUnlockEffect(engine::GameObject* effect);
};
