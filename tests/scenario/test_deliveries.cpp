// Gifts from the player's side: the daily truck once per local day, the board's present
// after thirty merging moves, and the reward popup that shows what came.
#include <gtest/gtest.h>

#include <string>

#include "BoardTest.h"
#include "app/SceneHandler.h"
#include "board/MetroGame.h"
#include "engine/platform/DeviceClock.h"
#include "harness/Flow.h"
#include "harness/GameSession.h"
#include "progression/BoosterManager.h"
#include "progression/MissionManager.h"
#include "progression/StageManager.h"
#include "progression/TimeTools.h"
#include "services/AdmobManager.h"

using boardtest::Cells;
using boardtest::FromRows;
using nlohmann::json;

namespace {

int Stock() {
    BoosterManager* boosters = BoosterManager::Instance();
    int sum = 0;
    for (int kind = 0; kind < 4; ++kind)
        sum += boosters->GetBoostCount(static_cast<BoosterManager::eBoostType>(kind));
    return sum;
}

int64_t Now(GameSession& session) {
    return *engine::DeviceClock::Parse(session.State()["clock"].get<std::string>());
}

// Opens the present of the delivery popup on top and takes the reward; returns how many
// boosters came.
int TakePresent(GameSession& session, const std::string& kind, const std::string& present) {
    EXPECT_EQ(flow::Popups(session).back(), kind);
    const int before = Stock();
    session.Wait(1.0);  // a truck drives in first
    session.Tap("popup:" + kind + "/" + present);
    EXPECT_EQ(flow::Popups(session), json::array({kind, "Reward"}));
    EXPECT_EQ(session.Find("popup:" + kind + "/" + present).sprite, "icon_present_open");
    EXPECT_TRUE(session.Find("popup:Reward/Items/item1").active);
    const int came = Stock() - before;
    EXPECT_EQ(session.Find("popup:Reward/Items/item1/count").text, "+ " + std::to_string(came));
    session.Tap("popup:Reward/Image/OK");
    EXPECT_EQ(flow::Popups(session), json::array()) << "the delivery closes with its reward";
    return came;
}

// A player on the first day, who has had no truck yet.
GameSession::Options NewPlayer() {
    GameSession::Options options;
    options.attendedToday = false;
    return options;
}

}  // namespace

TEST(Deliveries, TheTruckComesWithTheFirstInterstitialOfEveryLocalDay) {
    GameSession session(NewPlayer());
    // The lobby's interstitial is the day's first check: the truck waits under the ad.
    ASSERT_TRUE(flow::EnterLobby(session, false));
    ASSERT_FALSE(session.State()["ad"].is_null());
    ASSERT_EQ(flow::Popups(session), json::array({"DeliveryTruck"}));
    EXPECT_EQ(session.PrefsGet("ATTENDTIME").text, TimeTools::TickText(Now(session)));
    ASSERT_TRUE(flow::CloseAd(session));
    EXPECT_EQ(flow::Popups(session), json::array({"DeliveryTruck"})) << "not again at the close";
    EXPECT_EQ(session.Find("popup:DeliveryTruck/Text").text, flow::Msg(session, "delivery2"));
    const int came = TakePresent(session, "DeliveryTruck", "truck/present");
    EXPECT_TRUE(came == 1 || came == 2) << came;

    // An interstitial asked for at `shown` and closed at `closed`: the truck comes when either
    // check falls on a day other than the last attendance's.
    struct Check {
        const char* shown;
        const char* closed;
        bool truck;
    };
    const Check later[] = {
        {"2026-01-05T23:59:50", "2026-01-05T23:59:59", false},  // the same day
        {"2026-01-06T00:00:01", "2026-01-06T00:00:30", true},   // just after midnight
        {"2026-01-06T18:00:00", "2026-01-06T18:00:30", false},
        {"2026-01-06T23:59:50", "2026-01-07T00:00:10", true},  // a new day under the ad
        {"2026-01-07T08:00:00", "2026-01-07T08:00:30", false},
        {"2026-01-04T12:00:00", "2026-01-04T12:00:30", true},  // the device's clock put back
    };
    for (const Check& c : later) {
        SCOPED_TRACE(c.shown);
        session.Frames(2);  // the next interstitial loads
        session.Clock(c.shown);
        AdmobManager::Instance()->ShowIntersititialAD();
        ASSERT_FALSE(session.State()["ad"].is_null()) << "an interstitial is shown";
        session.Clock(c.closed);
        ASSERT_TRUE(flow::CloseAd(session));
        EXPECT_EQ(flow::Popups(session), c.truck ? json::array({"DeliveryTruck"}) : json::array());
        if (c.truck) TakePresent(session, "DeliveryTruck", "truck/present");
    }
}

TEST(Deliveries, ADamagedAttendanceMarkBringsTheTruckAndIsReplaced) {
    GameSession session;
    session.Frames(1);
    session.PrefsSetText("ATTENDTIME", "not a tick count");
    ASSERT_TRUE(flow::EnterLobby(session));
    EXPECT_TRUE(flow::IsOpen(session, "DeliveryTruck"));
    EXPECT_EQ(session.PrefsGet("ATTENDTIME").text, TimeTools::TickText(Now(session)));
}

TEST(Deliveries, TheBackKeyWaitsForThePresent) {
    GameSession session(NewPlayer());
    ASSERT_TRUE(flow::EnterLobby(session));
    session.Key("back");
    EXPECT_EQ(flow::Popups(session), json::array({"DeliveryTruck"}));
    session.Wait(1.0);
    session.Tap("popup:DeliveryTruck/truck/present");
    session.Key("back");
    EXPECT_EQ(flow::Popups(session), json::array()) << "the reward, then its delivery, closed";
}

TEST(Deliveries, ThePresentOfThirtyMergingMovesIsADelivery) {
    GameSession session;
    boardtest::StartBoard(session, 0, 2,
                          FromRows({{{2, 0, 0, 0}, {2, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}}));
    MetroGame* board = SceneHandler::Instance()->metroGame();
    board->currentCount = 29;
    boardtest::KeyTurn(session, "up");
    const std::string present = "Canvas/SafeArea/Bottom/present_counter/";
    ASSERT_TRUE(session.Find(present + "bike").active);
    session.Wait(1.2);  // the bike rides in
    const json before = session.State();
    session.Tap(present + "bike");
    EXPECT_EQ(session.Find(present + "bonus_count/txtCount").text, "0/30");
    ASSERT_EQ(flow::Popups(session), json::array({"Delivery"}));
    EXPECT_EQ(session.Find("popup:Delivery/Text").text, flow::Msg(session, "delivery1"));
    const int came = TakePresent(session, "Delivery", "present");
    EXPECT_TRUE(came == 1 || came == 2) << came;
    // The board's booster buttons show the new stock.
    const json after = session.State();
    int shown = 0, was = 0;
    for (int kind = 0; kind < 4; ++kind) {
        shown += after["boosts"][kind].get<int>();
        was += before["boosts"][kind].get<int>();
        EXPECT_EQ(
            session.Find("Canvas/SafeArea/Bottom/menuButton" + std::to_string(kind + 1) + "/count")
                .text,
            std::to_string(after["boosts"][kind].get<int>()));
    }
    EXPECT_EQ(shown, was + came);
}

TEST(Deliveries, TheOpeningSequenceEndsWithTheFirstTruckOfTheDay) {
    GameSession session(NewPlayer());
    session.Frames(1);
    // A clear of stage 0 Normal, just played: its openings wait for the lobby.
    session.PrefsSetText("STAGE_CLEAR_DATA", "2,1,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
    StageManager* stages = StageManager::Instance();
    stages->UnlockCheckList = {{0, 1}};
    ASSERT_TRUE(flow::EnterLobby(session));
    ASSERT_TRUE(flow::RunUntil(session, [&] {
        return flow::Popups(session) == json::array({"StageSelect", "UnlockModePopUp"});
    }));
    EXPECT_FALSE(session.PrefsGet("ATTENDTIME").exists) << "not while the sequence runs";
    session.Wait(1);
    session.Tap("popup:UnlockModePopUp/close");
    ASSERT_TRUE(flow::RunUntil(
        session, [&] { return flow::Popups(session) == json::array({"DeliveryTruck"}); }));
    TakePresent(session, "DeliveryTruck", "truck/present");
}
