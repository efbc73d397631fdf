// The device's local clock: what the player's phone says the date and time are.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A local calendar date and time of day, as a wall clock shows it.
struct CivilTime {
    int year = 1970;
    int month = 1;   // 1-12
    int day = 1;     // 1-31
    int hour = 0;    // 0-23
    int minute = 0;  // 0-59
    int second = 0;  // 0-59
    bool operator==(const CivilTime&) const = default;
};

// A reading of the clock: whole local seconds since 1970-01-01T00:00:00 and the part of the
// current second that has passed.
struct LocalTime {
    int64_t seconds = 0;
    double fraction = 0;  // [0, 1)
};

// Daily rewards, mission rests and the attendance truck all ask what day it is, and tests
// must be able to move that by hours or days without waiting. So the clock has two modes.
// The real clock reads the system's local time on every call (plus any Advance), which is
// what a desktop player expects: time passes while the game is paused or iconified. A set
// clock starts from a given local time and runs with game time alone (unscaled, one frame
// at a time), so headless runs give the same readings for the same commands.
// Local seconds count the wall clock's fields as if they were UTC, so a day is always
// 86400 of them and no time-zone database is needed.
class DeviceClock {
public:
    // A set clock at local, from now on running with game time.
    static void Set(int64_t localSeconds);
    static void Set(const CivilTime& local);
    // The system's local time, read on every call.
    static void UseRealClock();
    // Moves the clock by seconds (negative: back) in either mode; game time does not move.
    static void Advance(double seconds);
    static LocalTime Now();
    // Now as "YYYY-MM-DDTHH:MM:SS".
    static std::string NowText();
    static bool IsReal();
    // Back to the real clock with nothing added.
    static void Reset();

    // "YYYY-MM-DDTHH:MM:SS" with a real date, or nullopt.
    static std::optional<int64_t> Parse(std::string_view text);
    static std::string Format(int64_t localSeconds);
    static int64_t ToSeconds(const CivilTime& t);
    static CivilTime ToCivil(int64_t localSeconds);
    // The system's local time now, in local seconds (time and localtime_r).
    static int64_t RealLocalSeconds();
};

}  // namespace engine
