/*
 * Runs the missions from three stored values each: a stage, a done flag and a time text. An empty
 * time means no stage was assigned yet, the zero span means open, and otherwise the text is read
 * as the moment a rest began. TimerCheck assigns stages and ends rests, MissionCheck sets done
 * flags after merges, and MissionNotice passes the combined result to the subscribers.
 */
#include "progression/MissionManager.h"

#include <algorithm>

#include "app/Constant.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/storage/PlayerPrefs.h"
#include "progression/StageManager.h"
#include "progression/TimeTools.h"

TILERISE_COMPONENT(MissionManager);

using engine::PlayerPrefs;

std::string MissionManager::StageKey(int n) { return "mission" + std::to_string(n) + "stage"; }
std::string MissionManager::SuccessKey(int n) { return "mission" + std::to_string(n) + "Success"; }
// The spelling is part of the saved data, so changing it would leave stored times unread.
std::string MissionManager::TimeKey(int n) { return "misstion" + std::to_string(n) + "Time"; }

void MissionManager::Awake() {
    unlocked_ = PlayerPrefs::GetString("missionUnlock") == "true";
    InitMissionData();
}

void MissionManager::InitMissionData() {
    if (IsUnlocked()) TimerCheck();
}

void MissionManager::UnlockMissionCheck(int stage, int buildValue) {
    if (stage != 1 || buildValue != 512 || IsUnlocked()) return;
    isFirstUnlock = true;
    // Must be set before InitMissionData, which does nothing while the missions are locked.
    unlocked_ = true;
    PlayerPrefs::SetString("missionUnlock", "true");
    InitMissionData();
}

void MissionManager::MissionCheck(int stage, int buildValue) {
    if (isFirstUnlock || !IsUnlocked()) return;
    for (int n = 1; n <= kMissionCount; ++n) {
        if (buildValue != kBuildValues[n - 1] || stage != PlayerPrefs::GetInt(StageKey(n)))
            continue;
        // A resting mission ignores the right building, because its time text is not the zero
        // span.
        if (PlayerPrefs::GetString(TimeKey(n)) == TimeTools::ZERO_SPAN)
            PlayerPrefs::SetString(SuccessKey(n), "true");
    }
    MissionNotice();
}

bool MissionManager::IsOpen(int stage, int level) {
    // A cleared level counts as open too, since only the closed state is refused.
    return StageManager::Instance()->GetStageClearValue(stage, level) !=
           Constant::STAGE_STATE_CLOSE;
}

// Drawing again after a refusal keeps the accepted stages equally likely: if only 0 and 2 pass,
// each has half the chance.
template <typename Accept>
int MissionManager::DrawStage(Accept accept) {
    // Bounded, so that a table with no accepted stage cannot hang the game; stage 0 is then
    // as good an answer as any.
    for (int tries = 0; tries < 10000; ++tries) {
        const int stage = engine::Random::Range(0, Constant::STAGE_COUNT);
        if (accept(stage)) return stage;
    }
    return 0;
}

// This mission asks for 256, which is the Expert goal of stage 0, so that stage waits for Expert
// to open. The other stages that can be drawn have Normal goals of 256 or more.
int MissionManager::GetPossibleMission1Stage() const {
    return DrawStage([](int stage) {
        if (stage == 0) return IsOpen(0, Constant::LEVEL_EXPERT);
        if (stage == 1 || stage == 3) return false;
        return IsOpen(stage, Constant::LEVEL_NORMAL);
    });
}

// Only stages 1, 3, 5 and 6 can be drawn, and each needs its Normal level open.
int MissionManager::GetPossibleMission2Stage() const {
    return DrawStage([](int stage) {
        if (stage == 0 || stage == 2 || stage == 4) return false;
        return IsOpen(stage, Constant::LEVEL_NORMAL);
    });
}

int MissionManager::GetPossibleMission3Stage() const {
    // Checking first avoids 10000 useless draws when no stage qualifies. IsPossibleMission3 must
    // therefore test the same stages and levels as the switch below.
    if (!IsPossibleMission3()) return 0;
    return DrawStage([](int stage) {
        switch (stage) {
            case 0:
                return IsOpen(0, Constant::LEVEL_MASTER);
            case 2:
                return IsOpen(2, Constant::LEVEL_EXPERT);
            case 4:
            case 6:
                return IsOpen(stage, Constant::LEVEL_NORMAL);
            default:
                return false;
        }
    });
}

bool MissionManager::IsPossibleMission3() const {
    return IsOpen(0, Constant::LEVEL_MASTER) || IsOpen(2, Constant::LEVEL_EXPERT) ||
           IsOpen(4, Constant::LEVEL_NORMAL) || IsOpen(6, Constant::LEVEL_NORMAL);
}

void MissionManager::Assign(int n, int stage) {
    PlayerPrefs::SetInt(StageKey(n), stage);
    PlayerPrefs::SetString(SuccessKey(n), "false");
    PlayerPrefs::SetString(TimeKey(n), TimeTools::ZERO_SPAN);
}

void MissionManager::CheckRest(int n) {
    const int64_t now = TimeTools::Now();
    // A mark that cannot be read counts as a rest that is over: the mission opens again
    // rather than staying shut for good.
    const std::optional<int64_t> mark =
        TimeTools::ParseDateTime(PlayerPrefs::GetString(TimeKey(n)));
    // With a mark of 1000, a cooltime of 600 and a current time of 1200, 400 would remain.
    const int64_t left = mark ? *mark + Constant::MISSION_COOLTIME - now : 0;
    // The delayed call only notifies subscribers. The stored time becomes the zero span when
    // TimerCheck runs again after the rest.
    if (left > 0)
        Invoke([this] { MissionNotice(); }, static_cast<float>(left));
    else
        PlayerPrefs::SetString(TimeKey(n), TimeTools::ZERO_SPAN);
}

void MissionManager::TimerCheck() {
    // Missions 1 and 2 are always assigned together here, so the time of mission 1 answers for
    // both.
    if (PlayerPrefs::GetString(TimeKey(1)).empty()) {
        PlayerPrefs::SetInt(StageKey(1), GetPossibleMission1Stage());
        PlayerPrefs::SetInt(StageKey(2), GetPossibleMission2Stage());
        PlayerPrefs::SetString(SuccessKey(1), "false");
        PlayerPrefs::SetString(SuccessKey(2), "false");
        PlayerPrefs::SetString(TimeKey(1), TimeTools::ZERO_SPAN);
        PlayerPrefs::SetString(TimeKey(2), TimeTools::ZERO_SPAN);
    } else {
        CheckRest(1);
        CheckRest(2);
    }
    // Mission 3 has its own empty check because its levels may open long after the first two
    // missions were assigned. Until then its keys are left alone.
    if (IsPossibleMission3()) {
        if (PlayerPrefs::GetString(TimeKey(3)).empty())
            Assign(3, GetPossibleMission3Stage());
        else
            CheckRest(3);
    }
}

void MissionManager::MissionNotice() {
    bool waiting = false;
    for (int n = 1; n <= kMissionCount; ++n)
        waiting = waiting || PlayerPrefs::GetString(SuccessKey(n)) == "true";
    // A subscriber may unsubscribe while it is told; tell a copy.
    const std::vector<Subscriber> subscribers = misstionList;
    // Entries without a live owner or a function are skipped but stay in the list until they are
    // unsubscribed.
    for (const Subscriber& s : subscribers)
        if (s.alive && s.run) s.run(waiting);
}

void MissionManager::SubscribeMission(const engine::Object* owner, std::string operation,
                                      std::function<void(bool)> missionAction) {
    Subscriber s;
    s.owner = owner;
    s.operation = std::move(operation);
    s.run = std::move(missionAction);
    s.alive = owner;
    misstionList.push_back(std::move(s));
    // Gives the new subscriber the current state at once, though everyone already on the list is
    // told again as well.
    MissionNotice();
}

// The owner is only compared as a pointer and not read. One call removes the first match, so a
// pair subscribed twice needs two calls, and an unknown pair changes nothing.
void MissionManager::UnSubscribeMission(const engine::Object* owner, const std::string& operation) {
    auto it = std::find_if(misstionList.begin(), misstionList.end(), [&](const Subscriber& s) {
        return s.owner == owner && s.operation == operation;
    });
    if (it != misstionList.end()) misstionList.erase(it);
}
