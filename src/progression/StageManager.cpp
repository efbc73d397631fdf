#include "progression/StageManager.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

#include "app/Constant.h"
#include "app/UIManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/storage/PlayerPrefs.h"
#include "progression/AttendManager.h"
#include "progression/GetValue.h"
#include "saves/SocialManager.h"

TILERISE_COMPONENT(StageManager);

namespace {

bool IsLevel(int stage, int level) {
    return stage >= 0 && stage < Constant::STAGE_COUNT && level >= 0 &&
           level < Constant::LEVEL_COUNT;
}

// A stored field as a level state; nothing when it is not a whole decimal state.
std::optional<int> ParseState(std::string_view field) {
    int value = 0;
    const char* end = field.data() + field.size();
    auto [at, error] = std::from_chars(field.data(), end, value);
    // std::from_chars stops at the first character it cannot use, so comparing with the end
    // refuses a field such as "1x". Numbers too large for int are refused through the error code.
    if (error != std::errc() || at != end || field.empty()) return std::nullopt;
    // Relies on the closed state being the lowest number and the cleared state the highest.
    if (value < Constant::STAGE_STATE_CLOSE || value > Constant::STAGE_STATE_CLEAR)
        return std::nullopt;
    return value;
}

// The stage whose Normal level a clear of (stage, level) opens: the one whose Normal goal
// is twice the cleared goal.
int StageOpenedBy(int stage, int level) { return stage + 2 * level + 1; }

}  // namespace

void StageManager::Init() {
    Init_StageClearIndex();
    ManagerBase::Init();
}

void StageManager::Init_StageClearIndex() {
    StageClearCheckList.clear();
    // Gives every stage a row, which the later lookups with at() depend on.
    for (int stage = 0; stage < Constant::STAGE_COUNT; ++stage)
        StageClearCheckList[stage] = {Constant::STAGE_STATE_CLOSE, Constant::STAGE_STATE_CLOSE,
                                      Constant::STAGE_STATE_CLOSE};
    if (engine::PlayerPrefs::HasKey(Constant::STAGE_CLEAR_DATA)) {
        LoadStageClearData();
    } else {
        // A new player can enter only the first level, and that start is stored straight away.
        StageClearCheckList[0][Constant::LEVEL_NORMAL] = Constant::STAGE_STATE_OPEN;
        SaveStageClearData();
    }
}

// A short or damaged text keeps every state it still holds; the rest read as closed, and the
// clears that survived reopen what they had opened, so no damage locks a reached level. The
// store is left as it is: the next clear writes the whole table again.
void StageManager::LoadStageClearData() {
    // The fields are views into this string, so it must outlive them.
    const std::string text = engine::PlayerPrefs::GetString(Constant::STAGE_CLEAR_DATA);
    std::vector<std::string_view> fields;
    // An empty text still yields one empty field, which then reads as closed.
    for (std::string_view rest = text;;) {
        const size_t comma = rest.find(',');
        fields.push_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    for (int stage = 0; stage < Constant::STAGE_COUNT; ++stage) {
        for (int level = 0; level < Constant::LEVEL_COUNT; ++level) {
            // Levels of a stage sit side by side, so stage 2, level 1 is field 7.
            // StageClearDataText must write in the same order.
            const size_t i = static_cast<size_t>(stage * Constant::LEVEL_COUNT + level);
            const std::optional<int> state =
                i < fields.size() ? ParseState(fields[i]) : std::nullopt;
            StageClearCheckList[stage][level] = state.value_or(Constant::STAGE_STATE_CLOSE);
        }
    }
    OpenEarnedLevels();
}

// Only closed levels change, so cleared ones are not set back. A level opened here is not cleared
// and opens nothing further, which is why one pass is enough.
void StageManager::OpenEarnedLevels() {
    auto open = [this](int stage, int level) {
        if (!IsLevel(stage, level)) return;
        int& state = StageClearCheckList[stage][level];
        if (state == Constant::STAGE_STATE_CLOSE) state = Constant::STAGE_STATE_OPEN;
    };
    open(0, Constant::LEVEL_NORMAL);
    for (int stage = 0; stage < Constant::STAGE_COUNT; ++stage) {
        for (int level = 0; level < Constant::LEVEL_COUNT; ++level) {
            if (StageClearCheckList[stage][level] != Constant::STAGE_STATE_CLEAR) continue;
            // After the last level this asks for one that does not exist, and the lambda ignores
            // it.
            open(stage, level + 1);
            // Clearing stage 1 at Expert, goal 512, gives 1 + 2 + 1 = 4, and the Normal goal of
            // stage 4 is 1024. Results past the last stage are ignored.
            open(StageOpenedBy(stage, level), Constant::LEVEL_NORMAL);
        }
    }
}

std::string StageManager::StageClearDataText() const {
    std::string text;
    for (int stage = 0; stage < Constant::STAGE_COUNT; ++stage) {
        for (int level = 0; level < Constant::LEVEL_COUNT; ++level) {
            if (!text.empty()) text += ',';
            text += std::to_string(StageClearCheckList.at(stage)[level]);
        }
    }
    return text;
}

void StageManager::SaveStageClearData() {
    // Stored before the save hook is called, so the preferences already hold the new table.
    engine::PlayerPrefs::SetString(Constant::STAGE_CLEAR_DATA, StageClearDataText());
    SocialManager::Instance()->SaveDate();
}

int StageManager::GetStageClearValue(int stage, int level) const {
    if (!IsLevel(stage, level)) return Constant::STAGE_STATE_CLOSE;
    return StageClearCheckList.at(stage)[level];
}

int StageManager::GetCurStageClearValue(int level) const {
    return GetStageClearValue(iSelectStage, level);
}

// Changes memory only: nothing is saved, opened or queued.
void StageManager::SetStageClear(int stage, int level) {
    if (!IsLevel(stage, level)) return;
    StageClearCheckList[stage][level] = Constant::STAGE_STATE_CLEAR;
}

void StageManager::UpdateCurStageState() {
    const int s = iSelectStage;
    const int l = iSelectLevel;
    if (!IsLevel(s, l)) return;
    // Winning a level that was already cleared opens nothing and saves nothing.
    if (StageClearCheckList[s][l] != Constant::STAGE_STATE_CLEAR) {
        StageClearCheckList[s][l] = Constant::STAGE_STATE_CLEAR;
        // Levels only move forward: a level that is already open or cleared stays as it is.
        if (l + 1 < Constant::LEVEL_COUNT &&
            StageClearCheckList[s][l + 1] == Constant::STAGE_STATE_CLOSE) {
            StageClearCheckList[s][l + 1] = Constant::STAGE_STATE_OPEN;
            UnlockCheckList.emplace_back(s, l + 1);
        }
        const GetValue* values = GetValue::Instance();
        for (int k = 0; k < Constant::STAGE_COUNT; ++k) {
            // Finds the next stage by its goal instead of its index, so iClearGoal must match the
            // selected level. A cleared goal of 256 looks for 512, the Normal goal of stage 3.
            // Normal goals all differ, so at most one stage fits.
            if (values->GetGoalValue(k, Constant::LEVEL_NORMAL) != 2 * iClearGoal) continue;
            int& state = StageClearCheckList[k][Constant::LEVEL_NORMAL];
            if (state != Constant::STAGE_STATE_CLOSE) continue;
            state = Constant::STAGE_STATE_OPEN;
            UnlockCheckList.emplace_back(k, Constant::LEVEL_NORMAL);
        }
        // One save after all the openings keeps the clear and its unlocks together in the stored
        // text.
        SaveStageClearData();
    }
    if (UnlockCheckList.empty()) return;
    // Sorting can move entries, so reading starts again from the front. Clearing stage 0 at Expert
    // queues its Master level and then stage 3 at Normal, in that order.
    UnlockCheckIndex = 0;
    std::stable_sort(UnlockCheckList.begin(), UnlockCheckList.end(),
                     [](const eStageIndexData& a, const eStageIndexData& b) {
                         if (a._stageIdx != b._stageIdx) return a._stageIdx < b._stageIdx;
                         return a._levelIdx < b._levelIdx;
                     });
}

bool StageManager::CheckUnlockMode() const {
    // The sign is tested before the cast, which would turn a negative index into a huge one.
    return UnlockCheckIndex >= 0 && static_cast<size_t>(UnlockCheckIndex) < UnlockCheckList.size();
}

eStageIndexData StageManager::GetCurrentUnlockData() const {
    // Returns a default value when the index is outside the queue, so callers should ask
    // CheckUnlockMode first to tell it from a real entry.
    if (!CheckUnlockMode()) return {};
    return UnlockCheckList[static_cast<size_t>(UnlockCheckIndex)];
}

void StageManager::ResetUnlockMode() {
    UnlockCheckIndex = 0;
    UnlockCheckList.clear();
    bUnlockMode = false;
    bUnlockProgress = false;
    // The review question waits for the end of the announcements so that it never covers them.
    if (ReviewDue()) AskForReview();
    AttendManager::Instance()->CheckAttend();
}

bool StageManager::ReviewDue() const {
    // Only "true" means asked already; a damaged value asks once more.
    return clearValue == 1024 && engine::PlayerPrefs::GetString(Constant::REVIEW) != "true";
}

void StageManager::AskForReview() {
    UIManager* ui = UIManager::Instance();
    ui->OpenPopup(UIManager::Review, true);
    if (ui->CheckCurrentPopUpFocus(UIManager::Review))
        engine::PlayerPrefs::SetString(Constant::REVIEW, "true");
}
