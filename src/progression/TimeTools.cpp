/*
 * Converts local times between whole seconds since 1970, stored texts and calendar days. The
 * date-time form is left to DeviceClock, while time-of-day and tick texts are parsed here. The
 * parsers return nothing for text they cannot read, so callers must handle an empty result.
 */
#include "progression/TimeTools.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "engine/platform/DeviceClock.h"

namespace {

constexpr int64_t kDaySeconds = 86400;

// "HH:MM:SS" with two-digit fields in range; nothing otherwise.
std::optional<int64_t> TimeOfDay(std::string_view text) {
    if (text.size() != 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
    int fields[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        // The fields start at offsets 0, 3 and 6. Both characters must be consumed, so "7 " is
        // refused.
        const char* begin = text.data() + i * 3;
        auto [end, error] = std::from_chars(begin, begin + 2, fields[i]);
        if (error != std::errc() || end != begin + 2) return std::nullopt;
    }
    if (fields[0] > 23 || fields[1] > 59 || fields[2] > 59) return std::nullopt;
    return fields[0] * 3600 + fields[1] * 60 + fields[2];
}

int64_t FloorDay(int64_t seconds) {
    // Integer division rounds toward zero, so times before 1970 need one day less: -1 gives day
    // -1, while -86400 has no remainder and stays day -1.
    const int64_t day = seconds / kDaySeconds - (seconds % kDaySeconds < 0 ? 1 : 0);
    return day * kDaySeconds;
}

}  // namespace

std::string TimeTools::MakeTimeTextAll(int64_t hour, int64_t min, int64_t sec) {
    // Seconds carry first because they can push the minutes to 60: 0, 59, 75 becomes "01:00:15".
    if (sec >= 60) {
        min += sec / 60;
        sec %= 60;
    }
    if (min >= 60) {
        hour += min / 60;
        min %= 60;
    }
    return fmt::format("{:02}:{:02}:{:02}", hour, min, sec);
}

std::string TimeTools::DateTimeText(int64_t localSeconds) {
    return engine::DeviceClock::Format(localSeconds);
}

std::optional<int64_t> TimeTools::ParseDateTime(std::string_view text) {
    if (std::optional<int64_t> at = engine::DeviceClock::Parse(text)) return at;
    // A bare time is anchored to the day of the call, so the same text yields a later result
    // tomorrow.
    if (std::optional<int64_t> time = TimeOfDay(text)) return FloorDay(Now()) + *time;
    return std::nullopt;
}

int64_t TimeTools::Now() { return engine::DeviceClock::Now().seconds; }

std::string TimeTools::TickText(int64_t localSeconds) {
    // Times before year 1 have no tick count; they are the earliest one.
    const int64_t since = std::clamp<int64_t>(localSeconds, YEAR_ONE_SECONDS,
                                              INT64_MAX / TICKS_PER_SECOND + YEAR_ONE_SECONDS) -
                          YEAR_ONE_SECONDS;
    // The clamp above keeps this product within 64 bits. Local second 0 gives
    // "621355968000000000".
    return std::to_string(since * TICKS_PER_SECOND);
}

std::optional<int64_t> TimeTools::ParseTicks(std::string_view text) {
    // The largest 64-bit count has 19 digits; a 19-digit text above it fails in from_chars.
    if (text.empty() || text.size() > 19) return std::nullopt;
    int64_t ticks = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ticks);
    if (error != std::errc() || end != text.data() + text.size() || ticks < 0) return std::nullopt;
    // Division drops the fraction: "15000000" is one second after the start of year 1.
    return ticks / TICKS_PER_SECOND + YEAR_ONE_SECONDS;
}

int64_t TimeTools::DayOf(int64_t localSeconds) { return FloorDay(localSeconds) / kDaySeconds; }
