/*
 * Fills one mission entry and runs its countdown. SetData writes the building, theme and reward,
 * then picks the face from the success flag and the seconds of rest left. ShowFace is the one
 * place that switches faces, and it stops the countdown when the timer face goes away. The buttons
 * act only while the mission popup is in front: one clears the success flag and calls back to
 * whoever filled the entry, the other shows an advertisement whose payout ends the rest through
 * MissionManager.
 */
#include "progression/MissionElement.h"

#include <string>
#include <utility>

#include "app/ResourceManager.h"
#include "app/UIManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/GetValue.h"
#include "progression/MissionManager.h"
#include "progression/TimeTools.h"
#include "services/AdmobManager.h"
#include "text/LanguageManager.h"

TILERISE_COMPONENT(MissionElement);

namespace {

// Null when the path is not found. The widgets are checked for null wherever they are used, so a
// missing one is skipped.
engine::GameObject* Child(engine::Transform* parent, const char* path) {
    engine::Transform* t = parent->Find(path);
    return t ? t->gameObject() : nullptr;
}

template <typename T>
T* ChildComponent(engine::Transform* parent, const char* path) {
    engine::GameObject* child = Child(parent, path);
    return child ? child->GetComponent<T>() : nullptr;
}

bool MissionPopupInFront() {
    return UIManager::Instance()->CheckCurrentPopUpFocus(UIManager::Mission);
}

}  // namespace

void MissionElement::Init() {
    // SetData calls Init on every fill; the guard keeps the button listeners from piling up.
    if (bInit) return;
    bInit = true;
    engine::Transform* t = transform();
    imgIcon = ChildComponent<engine::Image>(t, "Bicon");
    txtBuildName = ChildComponent<engine::Text>(t, "buildingName");
    txtThemeName = ChildComponent<engine::Text>(t, "themeName");
    rewardObj = Child(t, "rewardsection");
    timerObj = Child(t, "timer");
    receiveObj = Child(t, "receive");
    txtLeftTime = ChildComponent<engine::Text>(t, "timer/timeleft");
    if (auto* receive = ChildComponent<engine::Button>(t, "receive"))
        receive->onClick.AddListener([this] {
            if (MissionPopupInFront()) OnClickReceive();
        });
    if (auto* ads = ChildComponent<engine::Button>(t, "timer/ads"))
        ads->onClick.AddListener([this] {
            if (MissionPopupInFront()) OnClickRefresh();
        });
}

void MissionElement::SetData(int stage, int buildValue, int64_t receiveTime, bool isSuccess,
                             int index, std::function<void(int)> receiveItem) {
    Init();
    _index = index;
    _receiveItem = std::move(receiveItem);
    // Message ids and icon names count stages from 1, so stage index 1 with value 512 gives
    // "2_512", and "BIcon_2_512" for the sprite.
    const std::string pair = std::to_string(stage + 1) + "_" + std::to_string(buildValue);
    LanguageManager* text = LanguageManager::Instance();
    if (engine::Image* icon = imgIcon.Get())
        icon->set_sprite(ResourceManager::Instance()->GetBIconImage("BIcon_" + pair));
    if (engine::Text* name = txtBuildName.Get()) name->text = text->GetMsg(pair);
    if (engine::Text* theme = txtThemeName.Get())
        theme->text = text->GetMsg(GetValue::Instance()->GetModNameKeyByStageIndex(stage));
    // kRewards has one entry per mission, so an index outside that range leaves the reward section
    // as it was.
    if (index >= 0 && index < MissionManager::kMissionCount) {
        const MissionManager::Reward& reward = MissionManager::kRewards[index];
        if (auto* icon = ChildComponent<engine::Image>(transform(), "rewardsection/icon"))
            icon->set_sprite(ResourceManager::Instance()->GetUIImage(reward.icon));
        if (auto* count = ChildComponent<engine::Text>(transform(), "rewardsection/count"))
            count->text = "+ " + std::to_string(reward.count);
    }
    _coolTime = receiveTime - TimeTools::Now();
    // Success comes first: a finished mission shows its reward to take whatever the time mark
    // says. Otherwise a rest of zero or below counts as over.
    if (isSuccess) {
        ShowFace(Face::Receive);
    } else if (_coolTime > 0) {
        ShowFace(Face::Timer);
        // An entry filled while hidden starts no coroutine here. ShowFace has already set
        // _isTimer, so OnEnable starts the countdown once the entry appears.
        if (gameObject()->activeInHierarchy()) StartCountdown();
    } else {
        ShowFace(Face::Reward);
    }
}

void MissionElement::ShowFace(Face face) {
    if (engine::GameObject* o = receiveObj.Get()) o->SetActive(face == Face::Receive);
    if (engine::GameObject* o = rewardObj.Get()) o->SetActive(face == Face::Reward);
    if (engine::GameObject* o = timerObj.Get()) o->SetActive(face == Face::Timer);
    _isTimer = face == Face::Timer;
    if (!_isTimer) StopCountdown();
}

void MissionElement::StartCountdown() {
    // Stops a running countdown first, so that two never write the same label.
    StopCountdown();
    countdown_ = StartCoroutine(Countdown(_coolTime));
}

void MissionElement::StopCountdown() {
    if (countdown_ != 0) StopCoroutine(countdown_);
    countdown_ = 0;
}

engine::Coroutine MissionElement::Countdown(int64_t seconds) {
    for (;;) {
        const int64_t left = seconds > 0 ? seconds : 0;
        // 3725 seconds are split into 1 hour, 2 minutes and 5 seconds. The label is written before
        // the end check, so zero is shown too.
        if (engine::Text* label = txtLeftTime.Get())
            label->text = TimeTools::MakeTimeTextAll(left / 3600, left / 60 % 60, left % 60);
        if (seconds <= 0) break;
        co_await engine::WaitForSeconds(1);
        seconds -= 1;
    }
    // Cleared before ShowFace, which calls StopCountdown: with the id still set, the coroutine
    // would be asked to stop itself while running.
    countdown_ = 0;
    ShowFace(Face::Reward);
}

void MissionElement::OnEnable() {
    if (_isTimer) StartCountdown();
}

void MissionElement::OnDisable() { StopCountdown(); }

void MissionElement::OnClickReceive() {
    engine::StoreTurn turn;
    // The stored keys count missions from 1 while _index counts from 0. The flag is cleared before
    // the callback runs.
    engine::PlayerPrefs::SetString(MissionManager::SuccessKey(_index + 1), "false");
    if (_receiveItem) _receiveItem(_index);
}

void MissionElement::OnClickRefresh() {
    // The payout may come after the popup closed; the entry may even be gone by then.
    const engine::Ref<MissionElement> self(this);
    AdmobManager* ads = AdmobManager::Instance();
    // Set before the advertisement is shown, so the callback is in place whenever the payout
    // comes.
    ads->rewardCallback = [self] {
        if (MissionElement* element = self.Get()) element->Refresh();
    };
    ads->ShowRewardAD();
}

void MissionElement::Refresh() {
    // Leaving the timer face also stops the countdown. The manager then opens the mission in the
    // store and tells its subscribers.
    ShowFace(Face::Reward);
    MissionManager::Instance()->Refresh(_index);
}
