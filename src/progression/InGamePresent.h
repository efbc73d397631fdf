// The board's present counter: moves with merges count up to a present that arrives by bike.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// The board counts its moves with merges; this widget shows the count out of 30 and, at 30,
// swaps the counter for a delivery bike that rides in. Tapping the bike takes the present:
// the counter comes back at 0 and the delivery popup opens. The board owns the count; the
// widget only shows it and tells the board, through the callback, when the present is taken.
class InGamePresent : public engine::Component {
public:
    static constexpr float kBikeStartX = -175;
    static constexpr float kBikeEndX = 70;
    static constexpr float kBikeSeconds = 1;

    engine::Ref<engine::Text> txtCount;
    engine::Ref<engine::GameObject> bikeObj;
    engine::Ref<engine::GameObject> presentObj;
    std::function<void()> callback;

    void Init();
    void SetText(int count);
    // The present has arrived: the bike rides in (once, however often this is called).
    void Active(std::function<void()> _callback);
    void OnClickRewardItem();

private:
    void ShowCount(int count);
};
