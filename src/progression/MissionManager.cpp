/*
 * Runs three missions whose state lives in PlayerPrefs: a target stage, a success flag and a time
 * mark for each. The mark is empty before the first assignment, the zero span while the mission is
 * open, and otherwise the end of its rest. TimerCheck assigns missions and ends rests that are
 * over, MissionCheck marks a mission done when its building is made, and TakeReward pays out,
 * draws the next stage and starts a new rest. Subscribers hear through MissionNotice whether a
 * reward is waiting.
 */
#include "progression/MissionManager.h"

#include <algorithm>

#include "app/Constant.h"
#include "app/UIManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/storage/PlayerPrefs.h"
#include "progression/BoosterManager.h"
#include "progression/RewardManager.h"
#include "progression/StageManager.h"
#include "progression/TimeTools.h"

TILERISE_COMPONENT(MissionManager);

using engine::PlayerPrefs;

// The n of these three keys counts from 1, while reward indices count from 0.
std::string MissionManager::StageKey(int n) { return "mission" + std::to_string(n) + "stage"; }
std::string MissionManager::SuccessKey(int n) { return "mission" + std::to_string(n) + "Success"; }
// The spelling is part of the stored key; changing it would lose the marks already saved.
std::string MissionManager::TimeKey(int n) { return "misstion" + std::to_string(n) + "Time"; }

void MissionManager::Awake() { InitMissionData(); }

void MissionManager::InitMissionData() {
    if (IsUnlocked()) TimerCheck();
}

// Making the 512 building of stage index 1 unlocks the missions, once. The stored flag has to be
// set before InitMissionData, which does nothing while the missions are locked.
void MissionManager::UnlockMissionCheck(int stage, int buildValue) {
    if (stage != 1 || buildValue != 512 || IsUnlocked()) return;
    isFirstUnlock = true;
    engine::StoreTurn turn;
    PlayerPrefs::SetString("missionUnlock", "true");
    InitMissionData();
}

void MissionManager::MissionCheck(int stage, int buildValue) {
    // While isFirstUnlock is set no building counts towards a mission, so the one that unlocked
    // them cannot also complete one.
    if (isFirstUnlock || !IsUnlocked()) return;
    // Value and stage must both match. The loop does not stop at the first match, so one building
    // can complete several missions.
    for (int n = 1; n <= kMissionCount; ++n) {
        if (buildValue != kBuildValues[n - 1] || stage != PlayerPrefs::GetInt(StageKey(n)))
            continue;
        const std::string mark = PlayerPrefs::GetString(TimeKey(n));
        // A rest that ran out while the player kept playing opens the mission just as the
        // next rest check would: its countdown has already said so.
        if (mark != TimeTools::ZERO_SPAN) {
            // An empty mark means the mission was never assigned, so its stored stage means
            // nothing. A rest still running does not count either.
            if (mark.empty() || !RestOver(mark, TimeTools::Now())) continue;
            PlayerPrefs::SetString(TimeKey(n), TimeTools::ZERO_SPAN);
        }
        if (PlayerPrefs::GetString(SuccessKey(n)) != "true")
            PlayerPrefs::SetString(SuccessKey(n), "true");
    }
    // Subscribers are told even when no mission matched.
    MissionNotice();
}

bool MissionManager::IsUnlocked() {
    // Read every time: a restored cloud save may unlock the missions during a run.
    return PlayerPrefs::GetString("missionUnlock") == "true";
}

bool MissionManager::RestOver(std::string_view mark, int64_t now) {
    // The mark holds the end of the rest; a mark that cannot be read counts as a rest that
    // is over, so the mission opens again rather than staying shut for good.
    const std::optional<int64_t> end = TimeTools::ParseDateTime(mark);
    return !end || *end <= now;
}

// Open means ready to be worked on: assigned, not resting and with no reward waiting. An expired
// mark counts as open here although nothing has yet rewritten it to the zero span.
bool MissionManager::IsMissionOpen(int n, int64_t now) {
    if (PlayerPrefs::GetString(SuccessKey(n)) == "true") return false;
    const std::string mark = PlayerPrefs::GetString(TimeKey(n));
    if (mark.empty()) return false;  // never assigned
    // The zero span is open at any hour of the day.
    return mark == TimeTools::ZERO_SPAN || RestOver(mark, now);
}

int MissionManager::OpenMissionCount() {
    const int64_t now = TimeTools::Now();
    int open = 0;
    // Adds the bool as 0 or 1. One reading of the clock serves all missions, so they are judged at
    // the same moment.
    for (int n = 1; n <= kMissionCount; ++n) open += IsMissionOpen(n, now);
    return open;
}

// Any state other than closed counts, so a level need not be cleared to be open.
bool MissionManager::IsOpen(int stage, int level) {
    return StageManager::Instance()->GetStageClearValue(stage, level) !=
           Constant::STAGE_STATE_CLOSE;
}

// Collects the stages that accept approves and draws one of them; with 2, 4 and 5 accepted, count
// is 3 and the draw picks among those three. The fallback is returned without being checked by
// accept.
template <typename Accept>
int MissionManager::DrawStage(Accept accept, int fallback) {
    // One draw among the accepted stages: as uniform as drawing until one is accepted, and
    // it ends even when a damaged or restored level table accepts none.
    int accepted[Constant::STAGE_COUNT];
    int count = 0;
    for (int stage = 0; stage < Constant::STAGE_COUNT; ++stage)
        if (accept(stage)) accepted[count++] = stage;
    if (count == 0) return fallback;
    return accepted[engine::Random::Range(0, count)];
}

// Stage 0 qualifies only with its Expert level open. Stages 1 and 3 never do, and the others need
// their Normal level. With none accepted the mission still gets stage 0.
int MissionManager::GetPossibleMission1Stage() const {
    return DrawStage(
        [](int stage) {
            if (stage == 0) return IsOpen(0, Constant::LEVEL_EXPERT);
            if (stage == 1 || stage == 3) return false;
            return IsOpen(stage, Constant::LEVEL_NORMAL);
        },
        0);
}

// Draws from stages 1, 3, 5 and 6 whose Normal level is open, and falls back to stage 1.
int MissionManager::GetPossibleMission2Stage() const {
    return DrawStage(
        [](int stage) {
            if (stage == 0 || stage == 2 || stage == 4) return false;
            return IsOpen(stage, Constant::LEVEL_NORMAL);
        },
        1);
}

int MissionManager::GetPossibleMission3Stage() const {
    // The 0 returned here is a plain default and not a sign that stage 0 qualifies, so TimerCheck
    // asks IsPossibleMission3 before it assigns.
    if (!IsPossibleMission3()) return 0;
    return DrawStage(
        [](int stage) {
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
        },
        0);
}

// Must list the same stage and level pairs as the switch in GetPossibleMission3Stage. A pair added
// only there would not make the mission possible by itself.
bool MissionManager::IsPossibleMission3() const {
    return IsOpen(0, Constant::LEVEL_MASTER) || IsOpen(2, Constant::LEVEL_EXPERT) ||
           IsOpen(4, Constant::LEVEL_NORMAL) || IsOpen(6, Constant::LEVEL_NORMAL);
}

// Puts mission n in the open state: a target stage, no success and no rest.
void MissionManager::Assign(int n, int stage) {
    PlayerPrefs::SetInt(StageKey(n), stage);
    PlayerPrefs::SetString(SuccessKey(n), "false");
    PlayerPrefs::SetString(TimeKey(n), TimeTools::ZERO_SPAN);
}

// Ends a rest that is over and leaves an open mission alone. With 90 seconds left it schedules a
// notice for 90 seconds later and keeps the mark; that notice does not rewrite it, and RestOver
// recognises the mark as expired from then on. A mark that cannot be parsed becomes the zero span.
void MissionManager::CheckRest(int n) {
    const std::string mark = PlayerPrefs::GetString(TimeKey(n));
    if (mark == TimeTools::ZERO_SPAN) return;
    const int64_t now = TimeTools::Now();
    // The mark already holds the end of the rest: the cool-down is counted once.
    const std::optional<int64_t> end = TimeTools::ParseDateTime(mark);
    if (end && *end > now)
        Invoke([this] { MissionNotice(); }, static_cast<float>(*end - now));
    else
        PlayerPrefs::SetString(TimeKey(n), TimeTools::ZERO_SPAN);
}

void MissionManager::TimerCheck() {
    engine::StoreTurn turn;
    // Missions 1 and 2 are first assigned together, so the mark of mission 1 answers for both.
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
    // Mission 3 has its own first assignment, because its levels may open long after the other two
    // began. While none of them is open its rest is not checked either.
    if (IsPossibleMission3()) {
        if (PlayerPrefs::GetString(TimeKey(3)).empty())
            Assign(3, GetPossibleMission3Stage());
        else
            CheckRest(3);
    }
}

// Any n other than 1 or 2 is treated as mission 3.
int MissionManager::PossibleStage(int n) const {
    switch (n) {
        case 1:
            return GetPossibleMission1Stage();
        case 2:
            return GetPossibleMission2Stage();
        default:
            return GetPossibleMission3Stage();
    }
}

void MissionManager::TakeReward(int index) {
    if (index < 0 || index >= kMissionCount) return;
    const int n = index + 1;
    const Reward& reward = kRewards[index];
    engine::StoreTurn turn;
    // Success is cleared first, so the mission no longer counts as waiting by the time the popup
    // opens.
    PlayerPrefs::SetString(SuccessKey(n), "false");
    // The reward is handed to RewardManager before its popup opens. The boosters are credited
    // separately, with the same count.
    RewardManager::Instance()->AddReward(reward.icon, reward.count);
    UIManager::Instance()->OpenPopup(UIManager::Reward, true);
    BoosterManager::Instance()->AddBoostCount(reward.boost, reward.count);
    // The next target is drawn now, from the levels open at this moment, and stays fixed through
    // the rest.
    PlayerPrefs::SetInt(StageKey(n), PossibleStage(n));
    // Stores the end of the rest and not its start, so the checks compare it with the clock and
    // add no cool-down of their own.
    PlayerPrefs::SetString(TimeKey(n),
                           TimeTools::DateTimeText(TimeTools::Now() + Constant::MISSION_COOLTIME));
}

void MissionManager::Refresh(int index) {
    if (index < 0 || index >= kMissionCount) return;
    {
        // The block ends the turn before the subscribers are told, so their callbacks run outside
        // it.
        engine::StoreTurn turn;
        PlayerPrefs::SetString(TimeKey(index + 1), TimeTools::ZERO_SPAN);
    }
    MissionNotice();
}

// Reports whether a finished mission has its reward waiting, which is not the same as a mission
// being open.
void MissionManager::MissionNotice() {
    bool waiting = false;
    for (int n = 1; n <= kMissionCount; ++n)
        waiting = waiting || PlayerPrefs::GetString(SuccessKey(n)) == "true";
    // A subscriber may unsubscribe while it is told; tell a copy.
    const std::vector<Subscriber> subscribers = misstionList;
    // Since the round goes over a copy, a subscriber removed during it is still told this once,
    // provided its owner is alive.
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
    // Gives the newcomer the current state at once; the earlier subscribers are told again as
    // well.
    MissionNotice();
}

// Removes the first entry with this owner and operation and does nothing if there is none.
// Subscribing does not check for duplicates, so a pair added twice has to be removed twice.
void MissionManager::UnSubscribeMission(const engine::Object* owner, const std::string& operation) {
    auto it = std::find_if(misstionList.begin(), misstionList.end(), [&](const Subscriber& s) {
        return s.owner == owner && s.operation == operation;
    });
    if (it != misstionList.end()) misstionList.erase(it);
}
