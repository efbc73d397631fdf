// Time arithmetic and the text forms in which times are stored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Mission rests are kept in the preferences as date-time texts, and the mission countdown is
// shown as hours, minutes and seconds. The date-time form is fixed ("2026-01-05T17:00:00", the
// device's local time), never the device culture's, so a mark stays readable after the player
// changes language or region. The zero span "00:00:00" is stored in the same keys to mark an
// open mission and reads back as midnight at the start of the current day.
class TimeTools {
public:
    static constexpr int UTC_MIDNIGHT_KR = 15;
    static constexpr int64_t ONE_SEC_MIL = 1000;
    static constexpr int64_t ONE_MIN_MIL = 60000;
    static constexpr int64_t ONE_HOUR_MIL = 3600000;
    static constexpr int64_t ONE_DAY_MIL = 86400000;
    static constexpr std::string_view ZERO_SPAN = "00:00:00";

    // "HH:MM:SS", overflowing seconds and minutes carried up; hours keep all their digits.
    static std::string MakeTimeTextAll(int64_t hour, int64_t min, int64_t sec);

    // The date-time text of a local time (whole local seconds, as the device clock counts).
    static std::string DateTimeText(int64_t localSeconds);
    // A date-time text read back; a bare time of day ("00:00:00") is that time today. Nothing
    // for a text that is neither.
    static std::optional<int64_t> ParseDateTime(std::string_view text);
    // The device clock now, in whole local seconds.
    static int64_t Now();
};
