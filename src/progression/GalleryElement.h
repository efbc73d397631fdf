// One building of the gallery: its icon, lit once built, with the goal buildings' reward.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// A building never built shows as its grey silhouette, so the player sees what is still to
// come without seeing it; a built one is its lit icon, a button that opens its description.
// A goal building built and not yet rewarded carries the present inside the lit icon, taken
// once.
class GalleryElement : public engine::Component {
public:
    engine::Ref<engine::Image> imageOn;
    engine::Ref<engine::Image> imageOff;
    engine::Ref<engine::Image> imgReward;
    // The value under the icon.
    engine::Ref<engine::Text> txtValue;
    int _stage = 0;
    int _buildValue = 0;
    bool _isUnlock = false;
    bool _isRewarded = false;

    // Attaches "on" to OnClickIcon and "on/reward" to OnClickReward.
    void Awake() override;

    void SetData(int stage, int buildValue);
    void OnClickIcon();
    void OnClickReward();

    // Whether stage index and value name one of the goal buildings that carry a reward.
    static bool IsRewardBuilding(int stage, int buildValue);

private:
    bool bound_ = false;
    void Bind();
};
