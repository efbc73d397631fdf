// The stored mission marks and tick texts: whatever the store holds, the rest check leaves
// every mission open or resting until a readable future time, and every text that parses
// writes back to a text that parses to the same time.
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzGame.h"
#include "engine/storage/PlayerPrefs.h"
#include "progression/MissionManager.h"
#include "progression/TimeTools.h"

namespace {

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (lines.size() < 8) {
        const size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

void CheckTexts(std::string_view text) {
    if (const std::optional<int64_t> at = TimeTools::ParseDateTime(text))
        if (TimeTools::ParseDateTime(TimeTools::DateTimeText(*at)) != at) std::abort();
    if (const std::optional<int64_t> at = TimeTools::ParseTicks(text))
        if (TimeTools::ParseTicks(TimeTools::TickText(*at)) != at) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Game();
    using engine::PlayerPrefs;
    const std::vector<std::string_view> lines = Lines(fuzz::Text(data, size));
    for (std::string_view line : lines) CheckTexts(line);

    // Lines 1-3: the rest marks; 4-6: the success texts; 7: the level table.
    for (int n = 1; n <= MissionManager::kMissionCount; ++n) {
        const size_t mark = static_cast<size_t>(n - 1), success = mark + 3;
        if (mark < lines.size())
            PlayerPrefs::SetString(MissionManager::TimeKey(n), lines[mark]);
        else
            PlayerPrefs::DeleteKey(MissionManager::TimeKey(n));
        PlayerPrefs::SetString(MissionManager::SuccessKey(n),
                               success < lines.size() ? lines[success] : "false");
    }
    if (lines.size() > 6) PlayerPrefs::SetString("STAGE_CLEAR_DATA", lines[6]);
    PlayerPrefs::SetString("missionUnlock", "true");

    MissionManager* missions = MissionManager::Instance();
    const int open = MissionManager::OpenMissionCount();
    if (open < 0 || open > MissionManager::kMissionCount) std::abort();
    missions->TimerCheck();
    const int64_t now = TimeTools::Now();
    for (int n = 1; n <= 2; ++n) {
        const std::string mark = PlayerPrefs::GetString(MissionManager::TimeKey(n));
        if (mark == TimeTools::ZERO_SPAN) continue;
        const std::optional<int64_t> end = TimeTools::ParseDateTime(mark);
        if (!end || *end <= now) std::abort();  // a rest that is over or unreadable stayed
    }
    for (int value : {256, 512, 1024})
        for (int stage = 0; stage < 7; ++stage) missions->MissionCheck(stage, value);
    return 0;
}
