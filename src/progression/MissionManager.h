// The three timed missions: build a given building in a given stage.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/ManagerTemplate.h"
#include "engine/core/Object.h"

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
    // Missions were unlocked; read once when the manager is made, like all its progress.
    bool IsUnlocked() const { return unlocked_; }

private:
    bool unlocked_ = false;
    // A stage drawn uniformly from 0-6 until accept holds for it.
    template <typename Accept>
    static int DrawStage(Accept accept);
    static bool IsOpen(int stage, int level);
    // The rest of mission n: scheduled notice while it lasts, open again once it is over.
    void CheckRest(int n);
    // Gives mission n a stage and marks it open and not done.
    static void Assign(int n, int stage);
};
