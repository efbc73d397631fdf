/*
 * Keeps a local time as a whole-second count plus a fraction, and converts between that count and
 * calendar dates. The shared state holds either a set clock's reading or an offset to the system
 * time, so Advance does the same addition in both modes and Now decides how to read the result. A
 * frame system moves a set clock before components update. Parse and Format both go through the
 * day-count conversions, which work for dates before 1970 too.
 */
#include "engine/platform/DeviceClock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {

struct ClockState {
    bool real = true;
    // A set clock's reading, or what Advance added to the real clock.
    int64_t seconds = 0;
    double fraction = 0;
};

ClockState& S() {
    static ClockState s;
    return s;
}

// A set clock moves with the game's unscaled time, before components read it.
class ClockSystem final : public FrameSystem {
public:
    void PreUpdate() override {
        // The real clock moves by itself; adding frame time to it would count that time twice.
        if (!S().real) DeviceClock::Advance(Time::unscaledDeltaTime);
    }
    void Reset() override { DeviceClock::Reset(); }
};

void EnsureSystem() {
    static ClockSystem system;
    World::AddSystem(&system);
}

void Add(int64_t& seconds, double& fraction, double delta) {
    const double total = fraction + delta;
    // floor, not truncation, keeps the fraction in range when moving back: 0.25 with a delta of
    // -0.5 gives -0.25, so seconds drop by 1 and 0.75 remains.
    const double whole = std::floor(total);
    seconds += static_cast<int64_t>(whole);
    fraction = total - whole;
    // Frame times are floats a hair above 1/60; sixty of them must make a whole second, not
    // 0.99999.. of one, and never carry twice.
    if (fraction > 1.0 - 1e-6) {
        ++seconds;
        fraction = 0;
    }
}

bool IsLeap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int64_t y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March, so the leap day falls last; January and February belong to the
    // year before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe 135080, and 4 * 146097 + 135080 -
    // 719468 is 0.
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

// Rounds down where / rounds towards zero: FloorDiv(-1, 86400) is -1, not 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// The value of the count digits at text[at], or -1 when one of them is not a digit.
int Digits(std::string_view text, size_t at, size_t count) {
    int v = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        v = v * 10 + (text[i] - '0');
    }
    return v;
}

}  // namespace

void DeviceClock::Set(int64_t localSeconds) {
    EnsureSystem();
    S() = {false, localSeconds, 0};
}

void DeviceClock::Set(const CivilTime& local) { Set(ToSeconds(local)); }

void DeviceClock::UseRealClock() {
    EnsureSystem();
    S() = ClockState{};
}

void DeviceClock::Advance(double seconds) {
    // Casting a NaN or infinite sum to an integer is undefined, so such input is dropped.
    if (!std::isfinite(seconds)) return;
    Add(S().seconds, S().fraction, seconds);
}

LocalTime DeviceClock::Now() {
    const ClockState& s = S();
    if (!s.real) return {s.seconds, s.fraction};
    return {RealLocalSeconds() + s.seconds, s.fraction};
}

std::string DeviceClock::NowText() { return Format(Now().seconds); }

bool DeviceClock::IsReal() { return S().real; }

void DeviceClock::Reset() { S() = ClockState{}; }

std::optional<int64_t> DeviceClock::Parse(std::string_view text) {
    // 2026-12-23T10:30:00
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    const CivilTime t{Digits(text, 0, 4),  Digits(text, 5, 2),  Digits(text, 8, 2),
                      Digits(text, 11, 2), Digits(text, 14, 2), Digits(text, 17, 2)};
    // Digits returns -1 for a bad digit, which each range test catches. The month is tested before
    // DaysInMonth, which uses it as an index.
    if (t.year < 0 || t.month < 1 || t.month > 12 || t.day < 1 ||
        t.day > DaysInMonth(t.year, t.month) || t.hour < 0 || t.hour > 23 || t.minute < 0 ||
        t.minute > 59 || t.second < 0 || t.second > 59)
        return std::nullopt;
    return ToSeconds(t);
}

std::string DeviceClock::Format(int64_t localSeconds) {
    const CivilTime t = ToCivil(localSeconds);
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

int64_t DeviceClock::ToSeconds(const CivilTime& t) {
    return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

CivilTime DeviceClock::ToCivil(int64_t localSeconds) {
    const int64_t days = FloorDiv(localSeconds, 86400);
    // Because days is rounded down, inDay lies in 0 to 86399 even before 1970: -1 becomes
    // 1969-12-31T23:59:59.
    const int64_t inDay = localSeconds - days * 86400;
    int64_t year = 0;
    int month = 0, day = 0;
    CivilFromDays(days, year, month, day);
    // The clamp keeps a huge year within int and within Format's buffer.
    return {static_cast<int>(std::clamp<int64_t>(year, -999999, 999999)),
            month,
            day,
            static_cast<int>(inDay / 3600),
            static_cast<int>(inDay / 60 % 60),
            static_cast<int>(inDay % 60)};
}

int64_t DeviceClock::RealLocalSeconds() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Without a local breakdown the plain UTC count is returned instead.
    if (!localtime_r(&now, &local)) return static_cast<int64_t>(now);
    // A leap second reads as the second before it.
    return ToSeconds({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                      local.tm_min, std::min(local.tm_sec, 59)});
}

}  // namespace engine
