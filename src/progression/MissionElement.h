// One entry of the mission popup: the building to make, and what the mission is doing now.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

// An entry shows one of three faces: the reward waiting to be taken ("receive"), the rest
// counting down with a rewarded-ad refresh ("timer"), or the reward the mission will give
// ("rewardsection") while it is open. The countdown only runs while the entry is on screen
// and starts again from the rest left when the entry was filled.
class MissionElement : public engine::Component {
public:
    engine::Ref<engine::Image> imgIcon;
    engine::Ref<engine::Text> txtBuildName;
    engine::Ref<engine::Text> txtThemeName;
    engine::Ref<engine::GameObject> rewardObj;
    engine::Ref<engine::GameObject> timerObj;
    engine::Ref<engine::GameObject> receiveObj;
    engine::Ref<engine::Text> txtLeftTime;

    // Finds the widgets and wires the entry's buttons; once.
    void Init();
    // receiveTime: the end of the rest, in local seconds.
    void SetData(int stage, int buildValue, int64_t receiveTime, bool isSuccess, int index,
                 std::function<void(int)> receiveItem);

    void OnClickReceive();
    void OnClickRefresh();
    // The rest is over at once (a rewarded advertisement paid out).
    void Refresh();

    int Index() const { return _index; }
    bool IsTimer() const { return _isTimer; }

    void OnEnable() override;
    void OnDisable() override;

private:
    enum class Face { Reward, Timer, Receive };
    void ShowFace(Face face);
    void StartCountdown();
    void StopCountdown();
    engine::Coroutine Countdown(int64_t seconds);

    bool bInit = false;
    std::function<void(int)> _receiveItem;
    int64_t _coolTime = 0;  // seconds of rest left when filled
    int _index = 0;
    bool _isTimer = false;
    engine::CoroutineId countdown_ = 0;
};
