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

    // Tick texts: the decimal count of 100-nanosecond ticks since 0001-01-01T00:00:00 local
    // time, as "ATTENDTIME" and the configuration time are kept. "0" is the earliest time.
    static constexpr int64_t TICKS_PER_SECOND = 10000000;
    // Local seconds (since 1970) of 0001-01-01T00:00:00.
    static constexpr int64_t YEAR_ONE_SECONDS = -62135596800;
    static std::string TickText(int64_t localSeconds);
    // A tick text read back, to the whole second below it; nothing for a text that is not a
    // count of ticks between 0 and the largest 64-bit one.
    static std::optional<int64_t> ParseTicks(std::string_view text);
    // The local calendar day of a time, counted in whole days from 1970.
    static int64_t DayOf(int64_t localSeconds);
};
