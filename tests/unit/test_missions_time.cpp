// The time texts the missions and the attendance keep, the gift odds, and the mission stage
// draw on level tables that accept no stage.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "StoreTest.h"
#include "app/Constant.h"
#include "engine/core/Random.h"
#include "engine/platform/DeviceClock.h"
#include "engine/storage/PlayerPrefs.h"
#include "progression/MissionManager.h"
#include "progression/RewardManager.h"
#include "progression/StageManager.h"
#include "progression/TimeTools.h"

using engine::DeviceClock;
using engine::PlayerPrefs;

TEST(TimeTools, CountdownTextsCarryOverflowingFields) {
    struct Case {
        int64_t h, m, s;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, 0, "00:00:00"},   {1, 2, 3, "01:02:03"},   {0, 0, 75, "00:01:15"},
        {0, 59, 60, "01:00:00"}, {0, 125, 0, "02:05:00"}, {100, 0, 0, "100:00:00"},
        {7, 59, 59, "07:59:59"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeTools::MakeTimeTextAll(c.h, c.m, c.s), c.text)
            << c.h << " " << c.m << " " << c.s;
}

TEST(TimeTools, TickTextsReadBackToTheSameTime) {
    const int64_t at = *DeviceClock::Parse("2026-01-05T09:00:00");
    const std::string ticks = TimeTools::TickText(at);
    // 2026-01-05 is day 739620 since 0001-01-01; nine hours on.
    EXPECT_EQ(ticks, std::to_string((739620LL * 86400 + 9 * 3600) * 10000000LL));
    EXPECT_EQ(TimeTools::ParseTicks(ticks), at);
    EXPECT_EQ(TimeTools::TickText(TimeTools::YEAR_ONE_SECONDS), "0");
    EXPECT_EQ(TimeTools::ParseTicks("0"), TimeTools::YEAR_ONE_SECONDS);
    // A count a little past a whole second still reads as that second.
    EXPECT_EQ(TimeTools::ParseTicks(std::to_string(std::stoll(ticks) + 9999999)), at);
}

TEST(TimeTools, DamagedTickTextsAreRefused) {
    for (const char* bad : {"", "-1", "+5", "12a", " 12", "1e9", "99999999999999999999",
                            "2026-01-05T09:00:00", "00:00:00"})
        EXPECT_EQ(TimeTools::ParseTicks(bad), std::nullopt) << bad;
    EXPECT_TRUE(TimeTools::ParseTicks("9223372036854775807").has_value());
}

TEST(TimeTools, DateTimeTextsAndTheZeroSpan) {
    DeviceClock::Set(*DeviceClock::Parse("2026-01-05T10:30:00"));
    const int64_t midnight = *DeviceClock::Parse("2026-01-05T00:00:00");
    EXPECT_EQ(TimeTools::ParseDateTime("00:00:00"), midnight);
    EXPECT_EQ(TimeTools::DateTimeText(midnight + 3600), "2026-01-05T01:00:00");
    EXPECT_EQ(TimeTools::ParseDateTime(TimeTools::DateTimeText(midnight + 3600)), midnight + 3600);
    // Another culture's form is not ours: unreadable, never misread.
    EXPECT_EQ(TimeTools::ParseDateTime("05.01.2026 01:00:00"), std::nullopt);
    EXPECT_EQ(TimeTools::DayOf(midnight), TimeTools::DayOf(midnight + 86399));
    EXPECT_NE(TimeTools::DayOf(midnight - 1), TimeTools::DayOf(midnight));
    DeviceClock::Reset();
}

TEST(RewardGifts, DrawsFollowTheRunningSumsOfTheOdds) {
    using B = BoosterManager;
    struct Case {
        float r;
        B::eBoostType delivery;
        int deliveryCount;
        B::eBoostType truck;
        int truckCount;
    };
    const Case cases[] = {
        {0, B::Boost_1, 2, B::Boost_2, 2},      {20, B::Boost_1, 2, B::Boost_2, 2},
        {40, B::Boost_1, 2, B::Boost_3, 1},     {40.01f, B::Boost_2, 2, B::Boost_3, 1},
        {50, B::Boost_2, 2, B::Boost_3, 1},     {50.01f, B::Boost_2, 2, B::Boost_4, 1},
        {75, B::Boost_2, 2, B::Boost_4, 1},     {95, B::Boost_3, 1, B::Boost_4, 1},
        {95.01f, B::Boost_4, 1, B::Boost_4, 1}, {100, B::Boost_4, 1, B::Boost_4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        const RewardManager::Gift d = RewardManager::DeliveryGift(c.r);
        EXPECT_EQ(d.boost, c.delivery);
        EXPECT_EQ(d.count, c.deliveryCount);
        EXPECT_EQ(std::string(d.icon), "icon_skill" + std::to_string(c.delivery + 1));
        const RewardManager::Gift t = RewardManager::TruckGift(c.r);
        EXPECT_EQ(t.boost, c.truck);
        EXPECT_EQ(t.count, c.truckCount);
    }
}

class MissionStages : public enginetest::StoreTest {};

TEST_F(MissionStages, TheDrawEndsWhateverTheLevelTableAccepts) {
    struct Case {
        const char* name;
        const char* table;  // STAGE_CLEAR_DATA
        int mission1, mission2;
    };
    const Case cases[] = {
        // Nothing open at all (a damaged or restored store): the stages missions unlock with.
        {"all closed", "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", 0, 1},
        {"only stage 0 Expert and stage 1", "2,1,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", 0, 1},
        {"only stage 6", "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0,0", 6, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::SetString(Constant::STAGE_CLEAR_DATA, c.table);
        StageManager::Instance()->Init();
        MissionManager* missions = MissionManager::Instance();
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(missions->GetPossibleMission1Stage(), c.mission1);
            EXPECT_EQ(missions->GetPossibleMission2Stage(), c.mission2);
        }
    }
}

TEST_F(MissionStages, EveryAcceptedStageIsDrawn) {
    PlayerPrefs::SetString(Constant::STAGE_CLEAR_DATA, "2,2,2,2,2,2,2,1,0,1,0,0,1,0,0,1,0,0,1,0,0");
    StageManager::Instance()->Init();
    MissionManager* missions = MissionManager::Instance();
    engine::Random::InitState(7);
    std::set<int> one, two, three;
    for (int i = 0; i < 200; ++i) {
        one.insert(missions->GetPossibleMission1Stage());
        two.insert(missions->GetPossibleMission2Stage());
        three.insert(missions->GetPossibleMission3Stage());
    }
    EXPECT_EQ(one, (std::set<int>{0, 2, 4, 5, 6}));
    EXPECT_EQ(two, (std::set<int>{1, 3, 5, 6}));
    EXPECT_EQ(three, (std::set<int>{0, 2, 4, 6}));
}
