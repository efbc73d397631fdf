// The three timed missions: build a given building in a given stage.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ManagerTemplate.h"
#include "engine/core/Object.h"
#include "progression/BoosterManager.h"

// Missions open once the player has built a 512 in stage index 1. Each asks for one building
// value in a stage drawn at random among those the player has opened; building it marks the
// mission done until its reward is taken, after which it rests. All of it is kept in the
// preferences, so the manager holds only its subscribers (the lobby's and the board's
// markers) and the flag that the missions were opened in this very run.
class MissionManager : public ManagerTemplate<MissionManager> {
public:
    // A marker told whether a reward is waiting. The owner and the operation's name identify
    // the subscription, so the same pair removes it again.
    struct Subscriber {
        const engine::Object* owner = nullptr;
        std::string operation;
        std::function<void(bool)> run;
        engine::Ref<const engine::Object> alive;
    };

    static constexpr int kMissionCount = 3;
    // The building value each mission asks for, by mission index.
    static constexpr int kBuildValues[kMissionCount] = {256, 512, 1024};
    // What taking each mission's reward gives.
    struct Reward {
        BoosterManager::eBoostType boost;
        int count;
        const char* icon;
    };
    static constexpr Reward kRewards[kMissionCount] = {
        {BoosterManager::Boost_2, 3, "icon_skill2"},
        {BoosterManager::Boost_3, 2, "icon_skill3"},
        {BoosterManager::Boost_4, 1, "icon_skill4"},
    };

    std::vector<Subscriber> misstionList;
    // Missions were unlocked in this run; none can be done until the lobby has shown it.
    bool isFirstUnlock = false;

    void Awake() override;

    void InitMissionData();
    // Every merge: opens the missions on the first 512 built in stage index 1.
    void UnlockMissionCheck(int stage, int buildValue);
    // Every merge, before UnlockMissionCheck: marks open missions done.
    void MissionCheck(int stage, int buildValue);
    // Gives missions without a stage one, and opens those whose rest is over.
    void TimerCheck();
    // The reward of mission index (0-2): the boosters and the reward popup, then a new stage
    // and a rest of MISSION_COOLTIME, all in one store turn.
    void TakeReward(int index);
    // Ends the rest of mission index at once (a rewarded advertisement's payout).
    void Refresh(int index);
    // Mission n (1-3) can be done now: assigned, not done, and not resting.
    static bool IsMissionOpen(int n, int64_t now);
    // How many missions are open now, as the lobby's and the board's counters show.
    static int OpenMissionCount();

    int GetPossibleMission1Stage() const;
    int GetPossibleMission2Stage() const;
    int GetPossibleMission3Stage() const;
    bool IsPossibleMission3() const;

    // Tells every subscriber, in order, whether any mission's reward is waiting.
    void MissionNotice();
    void SubscribeMission(const engine::Object* owner, std::string operation,
                          std::function<void(bool)> missionAction);
    void UnSubscribeMission(const engine::Object* owner, const std::string& operation);

    // The stored keys of mission n (1-3).
    static std::string StageKey(int n);
    static std::string SuccessKey(int n);
    static std::string TimeKey(int n);
    // Missions were unlocked ("missionUnlock").
    static bool IsUnlocked();

private:
    // A stage drawn uniformly among those of 0-6 that accept holds for; fallback when none.
    template <typename Accept>
    static int DrawStage(Accept accept, int fallback);
    int PossibleStage(int n) const;
    // A stored rest mark (the end of the rest) has passed.
    static bool RestOver(std::string_view mark, int64_t now);
    static bool IsOpen(int stage, int level);
    // The rest of mission n: scheduled notice while it lasts, open again once it is over.
    void CheckRest(int n);
    // Gives mission n a stage and marks it open and not done.
    static void Assign(int n, int stage);
};
