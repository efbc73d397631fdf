// The device clock: date-time texts, calendar arithmetic, and the set and real modes.
#include <gtest/gtest.h>

#include <ctime>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceClock.h"

using engine::CivilTime;
using engine::DeviceClock;

namespace {

class DeviceClockTest : public ::testing::Test {
protected:
    // Resetting the world also returns the clock to real mode, so a set or advanced clock doesn't
    // leak into the next test.
    void TearDown() override { engine::World::Reset(); }
};

}  // namespace

TEST(DeviceClockText, ParsesAndFormatsRealDates) {
    struct Case {
        const char* text;
        int64_t seconds;
    };
    // Seconds count from the start of 1970 with no time zone: one day and one second is 86400 + 1
    // = 86401. Earlier times are negative, and the first and last rows are joined by the limits of
    // years 1 and 9999.
    const Case cases[] = {
        {"1970-01-01T00:00:00", 0},           {"1970-01-02T00:00:01", 86401},
        {"2000-02-29T12:00:00", 951825600},   {"2026-12-23T10:30:00", 1798021800},
        {"1969-12-31T23:59:59", -1},          {"0001-01-01T00:00:00", -62135596800},
        {"9999-12-31T23:59:59", 253402300799}};
    for (const Case& c : cases) {
        EXPECT_EQ(DeviceClock::Parse(c.text), c.seconds) << c.text;
        EXPECT_EQ(DeviceClock::Format(c.seconds), c.text) << c.seconds;
    }
}

TEST(DeviceClockText, RefusesAnythingButARealDateTime) {
    // Besides wrong shapes, the list has dates that don't exist: 2026 is no leap year, and neither
    // is 1900, which divides by 100 but not by 400. The last text starts with a full-width digit,
    // which is not ASCII.
    const char* bad[] = {"",
                         "2026-12-23",
                         "2026-12-23 10:30:00",
                         "2026-12-23T10:30",
                         "2026-12-23T10:30:00Z",
                         "2026-13-01T00:00:00",
                         "2026-00-01T00:00:00",
                         "2026-02-29T00:00:00",
                         "1900-02-29T00:00:00",
                         "2026-04-31T00:00:00",
                         "2026-12-23T24:00:00",
                         "2026-12-23T10:60:00",
                         "2026-12-23T10:30:60",
                         "2026-12-2xT10:30:00",
                         "+026-12-23T10:30:00",
                         "２026-12-23T10:30:00"};
    for (const char* text : bad) EXPECT_FALSE(DeviceClock::Parse(text)) << text;
}

TEST(DeviceClockText, CivilFieldsRoundTripAcrossMonthsAndLeapYears) {
    // Covers about 2190 years on each side of 1970. Steps of 997 days land on varied months and
    // days without trying every date.
    for (int64_t day = -800000; day <= 800000; day += 997) {
        // 3723 s is 1 h 2 min 3 s. Days before 1970 must give the same time of day, so the split
        // has to round down rather than toward zero.
        const int64_t seconds = day * 86400 + 3723;
        const CivilTime t = DeviceClock::ToCivil(seconds);
        EXPECT_EQ(DeviceClock::ToSeconds(t), seconds);
        EXPECT_EQ(t.hour, 1);
        EXPECT_EQ(t.minute, 2);
        EXPECT_EQ(t.second, 3);
    }
    EXPECT_EQ(DeviceClock::ToCivil(DeviceClock::ToSeconds({2024, 2, 29, 0, 0, 0}) + 86400),
              (CivilTime{2024, 3, 1, 0, 0, 0}));
}

TEST_F(DeviceClockTest, ASetClockRunsWithUnscaledGameTime) {
    DeviceClock::Set({2026, 12, 31, 23, 59, 0});
    engine::Time::timeScale = 0;  // a paused game still has a running clock
    // 3600 frames of 1/60 s make 60 s, which carries 23:59:00 over midnight into the new year.
    for (int i = 0; i < 60 * 60; ++i) engine::World::Frame(1.0f / 60.0f);
    EXPECT_EQ(DeviceClock::NowText(), "2027-01-01T00:00:00");
    // Going back 3600.5 s from midnight gives 22:59:59.5. The whole seconds round down, leaving a
    // positive fraction of 0.5; the tolerance absorbs the rounding of the summed frame times.
    DeviceClock::Advance(-3600.5);
    EXPECT_EQ(DeviceClock::NowText(), "2026-12-31T22:59:59");
    EXPECT_NEAR(DeviceClock::Now().fraction, 0.5, 1e-4);
}

TEST_F(DeviceClockTest, TheRealClockFollowsTheSystemPlusWhatWasAdded) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Local calendar fields are turned into seconds as they stand, without a zone offset, to match
    // RealLocalSeconds. The tm fields count years from 1900 and months from 0, hence the
    // additions.
    const int64_t expected =
        DeviceClock::ToSeconds({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                local.tm_hour, local.tm_min, local.tm_sec});
    // The second may tick between two readings.
    EXPECT_NEAR(static_cast<double>(DeviceClock::RealLocalSeconds() - expected), 0, 2);

    DeviceClock::UseRealClock();
    EXPECT_TRUE(DeviceClock::IsReal());
    // These frames add up to 10 s, well beyond the tolerance of 2 s below, so a real clock that
    // also counted game time would fail.
    for (int i = 0; i < 600; ++i) engine::World::Frame(1.0f / 60.0f);  // frames add nothing
    DeviceClock::Advance(2 * 86400);
    EXPECT_NEAR(static_cast<double>(DeviceClock::Now().seconds - DeviceClock::RealLocalSeconds()),
                2 * 86400, 2);
}

TEST_F(DeviceClockTest, AWorldResetGoesBackToTheRealClock) {
    // Setting any time, even zero, leaves real mode, which gives the reset something to undo.
    DeviceClock::Set(0);
    engine::World::Reset();
    EXPECT_TRUE(DeviceClock::IsReal());
}
