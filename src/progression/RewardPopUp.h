// What a gift brought: one row per item, with the booster's icon and its count.
#pragma once

#include <vector>

#include "app/PopUpBase.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

// Shows RewardManager's pending items; closing it empties them, closes the delivery that
// opened it and lets the board show its new booster counts.
class RewardPopUp : public PopUpBase {
public:
    static constexpr int kRows = 4;

    std::vector<engine::Ref<engine::GameObject>> itemObjects;
    engine::Ref<engine::Text> txtOk;

    void Init() override;
    void SettingPopup() override;
    void CloseCallback() override;
    void OnClickOK();
};
