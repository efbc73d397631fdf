// The missions from the player's side: the mission popup's faces, taking a reward, the rest
// of one cool-down, the rewarded refresh, the open-mission count at any hour, and what the
// board's merges do to a resting mission.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "BoardTest.h"
#include "engine/platform/DeviceClock.h"
#include "harness/Flow.h"
#include "harness/GameSession.h"
#include "progression/BoosterManager.h"
#include "progression/MissionManager.h"

using boardtest::Cells;
using boardtest::FromRows;
using nlohmann::json;

namespace {

// Stage 0 Normal cleared, stage 0 Expert and stage 1 Normal open: only stage 0 takes
// mission 1 and only stage 1 mission 2.
constexpr const char* kOpened = "2,1,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";
// Both prefixes end in a slash, so a test appends only the path of the child it looks at.
const std::string kButton = "Canvas/SafeArea/Bottom/buttons/mission/";
const std::string kEntry1 = "popup:Mission/mission1/";

// Missions unlocked and assigned: mission 1 in stage 0, mission 2 in stage 1, with the given
// success texts and rest marks.
void StoreMissions(GameSession& session, const std::string& success1, const std::string& mark1,
                   const std::string& mark2 = "00:00:00") {
    session.Frames(1);
    session.PrefsSetText("STAGE_CLEAR_DATA", kOpened);
    session.PrefsSetText("missionUnlock", "true");
    session.PrefsSetInt("mission1stage", 0);
    session.PrefsSetInt("mission2stage", 1);
    session.PrefsSetText("mission1Success", success1);
    // Mission 2 never has a reward waiting here, so a lit "new" mark can only come from mission 1.
    session.PrefsSetText("mission2Success", "false");
    // A mark holds the moment at which the rest ends, not the moment the reward was taken;
    // 00:00:00 stands for no rest at all.
    session.PrefsSetText(MissionManager::TimeKey(1), mark1);
    session.PrefsSetText(MissionManager::TimeKey(2), mark2);
}

std::string Text(GameSession& session, const std::string& path) {
    // An object without a text reads as an empty string, so a comparison fails with both values
    // printed instead of an empty optional being read.
    return session.Find(path).text.value_or("");
}

bool Active(GameSession& session, const std::string& path) { return session.Find(path).active; }

// Which face an entry shows: "receive", "timer" or "rewardsection".
std::string Face(GameSession& session, const std::string& entry) {
    // Every active face is added, joined by a plus sign. Two faces shown at once give for example
    // "receive+timer" and none gives "", so comparing with a single name also proves that the
    // other two are hidden.
    std::string face;
    for (const char* f : {"receive", "timer", "rewardsection"})
        if (Active(session, entry + f)) face += (face.empty() ? "" : "+") + std::string(f);
    return face;
}

void OpenMissionPopup(GameSession& session) {
    session.Tap(kButton + "frame/Image");
    // A failed ASSERT here leaves only this helper; the calling test goes on and fails at its next
    // look into the popup.
    ASSERT_TRUE(flow::IsOpen(session, "Mission"));
}

}  // namespace

TEST(Missions, TheLobbyCountsOpenMissionsAtAnyHour) {
    // Before eight in the morning, the hour at which a zero mark plus a cool-down comes due.
    GameSession::Options options;
    // If the zero mark were read as midnight plus eight hours, the missions would rest until
    // 08:00, an hour from now, and the counter below could not show 2.
    options.clock = "2026-01-05T07:00:00";
    GameSession session(options);
    StoreMissions(session, "false", "00:00:00");
    ASSERT_TRUE(flow::EnterLobby(session));
    EXPECT_TRUE(Active(session, kButton + "frame/Image"));
    EXPECT_EQ(Text(session, kButton + "counter/Text"), "2");
    EXPECT_FALSE(Active(session, kButton + "new")) << "no reward is waiting";
    OpenMissionPopup(session);
    EXPECT_EQ(Text(session, "popup:Mission/frame/titleBG/titletxt"),
              flow::Msg(session, "SpecialMission"));
    EXPECT_EQ(Face(session, kEntry1), "rewardsection");
    // Stages count from 0 in the prefs but from 1 in asset and message names: mission 1 in stage 0
    // is building 1_256 of Mode1, and mission 2 in stage 1 is 2_512.
    EXPECT_EQ(session.Find(kEntry1 + "Bicon").sprite, "BIcon_1_256");
    EXPECT_EQ(Text(session, kEntry1 + "buildingName"), flow::Msg(session, "1_256"));
    EXPECT_EQ(Text(session, kEntry1 + "themeName"), flow::Msg(session, "Mode1"));
    EXPECT_EQ(Text(session, kEntry1 + "rewardsection/count"), "+ 3");
    EXPECT_EQ(Text(session, "popup:Mission/mission2/buildingName"), flow::Msg(session, "2_512"));
    EXPECT_FALSE(Active(session, "popup:Mission/mission3")) << "mission 3 is not possible yet";
}

TEST(Missions, TakingARewardGivesTheBoostersShowsTheRowAndRests) {
    GameSession session;
    StoreMissions(session, "true", "00:00:00");
    ASSERT_TRUE(flow::EnterLobby(session));
    EXPECT_TRUE(Active(session, kButton + "new")) << "a reward is waiting";
    // A mission whose reward is waiting does not count as open, which leaves mission 2 alone.
    EXPECT_EQ(Text(session, kButton + "counter/Text"), "1");
    // Read before the tap, so the check further down is a difference and does not depend on how
    // many boosters a new install starts with.
    const int before = BoosterManager::Instance()->GetBoostCount(BoosterManager::Boost_2);
    OpenMissionPopup(session);
    EXPECT_EQ(Face(session, kEntry1), "receive");
    EXPECT_EQ(Text(session, kEntry1 + "receive/Text"), flow::Msg(session, "TakeReward"));
    session.Tap(kEntry1 + "receive");
    // The clock is read straight after the tap because the mark is compared to the second: a
    // reward taken at 09:00:00 has to leave 17:00:00.
    const int64_t taken = *engine::DeviceClock::Parse(session.State()["clock"].get<std::string>());

    EXPECT_EQ(flow::Popups(session), json::array({"Mission", "Reward"}));
    EXPECT_EQ(session.PrefsGet("Boost_2").number, before + 3);
    EXPECT_TRUE(Active(session, "popup:Reward/Items/item1"));
    EXPECT_FALSE(Active(session, "popup:Reward/Items/item2")) << "one row for one reward";
    EXPECT_EQ(session.Find("popup:Reward/Items/item1/icon").sprite, "icon_skill2");
    EXPECT_EQ(Text(session, "popup:Reward/Items/item1/count"), "+ 3");
    EXPECT_EQ(Text(session, "popup:Reward/Image/OK/text"), flow::Msg(session, "OK"));

    // Taking the reward changes the mission's prefs together: the success text goes back to false,
    // a stage is set for the next round and the mark starts the rest. With the levels opened here
    // the stage can only come out as 0 again.
    EXPECT_EQ(session.PrefsGet("mission1Success").text, "false");
    EXPECT_EQ(session.PrefsGet("mission1stage").number, 0) << "the only stage mission 1 takes";
    EXPECT_EQ(session.PrefsGet(MissionManager::TimeKey(1)).text,
              engine::DeviceClock::Format(taken + 8 * 3600))
        << "the rest ends one cool-down after the reward";
    session.Tap("popup:Reward/Image/OK");
    EXPECT_EQ(flow::Popups(session), json::array({"Mission"}));
    EXPECT_EQ(Face(session, kEntry1), "timer");
    EXPECT_EQ(Text(session, kEntry1 + "timer/timeleft"), "08:00:00");
    EXPECT_EQ(Text(session, kEntry1 + "timer/ads/Text"), flow::Msg(session, "Refresh"));
    // The popup stays open during the wait, so the label has to count down by itself: two seconds
    // off 08:00:00 leave 07:59:58.
    session.Wait(2.0);
    EXPECT_EQ(Text(session, kEntry1 + "timer/timeleft"), "07:59:58");
    EXPECT_FALSE(Active(session, kButton + "new"));
    EXPECT_EQ(Text(session, kButton + "counter/Text"), "1") << "only mission 2 is open";
}

TEST(Missions, ARestLastsOneCoolDown) {
    GameSession session;
    StoreMissions(session, "false", "2026-01-05T17:00:00");  // taken at 09:00
    ASSERT_TRUE(flow::EnterLobby(session));
    EXPECT_EQ(Text(session, kButton + "counter/Text"), "1");
    // From 09:00 this leads to 16:00, an hour short of the mark, so the next start has to leave
    // the mark as it is and mission 1 uncounted.
    session.Clock("+7h");
    session.Restart();
    ASSERT_TRUE(flow::EnterLobby(session));
    EXPECT_EQ(session.PrefsGet(MissionManager::TimeKey(1)).text, "2026-01-05T17:00:00");
    EXPECT_EQ(Text(session, kButton + "counter/Text"), "1");
    // Eight hours after the reward: open, as its countdown said, not eight hours later still.
    session.Clock("+1h");
    session.Restart();
    ASSERT_TRUE(flow::EnterLobby(session));
    // Once its time has passed, the mark is written back to zeros on the way into the lobby,
    // before the mission popup has been opened.
    EXPECT_EQ(session.PrefsGet(MissionManager::TimeKey(1)).text, "00:00:00");
    EXPECT_EQ(Text(session, kButton + "counter/Text"), "2");
    OpenMissionPopup(session);
    EXPECT_EQ(Face(session, kEntry1), "rewardsection");
}

TEST(Missions, ARewardedRefreshEndsTheRestAtOnce) {
    GameSession session;
    StoreMissions(session, "false", "2026-01-05T17:00:00");
    ASSERT_TRUE(flow::EnterLobby(session));
    OpenMissionPopup(session);
    ASSERT_EQ(Face(session, kEntry1), "timer");
    session.Tap(kEntry1 + "timer/ads");
    // The video does not have to be up in the frame of the tap, so the test runs on until the
    // state reports an ad.
    ASSERT_TRUE(flow::RunUntil(session, [&] { return !session.State()["ad"].is_null(); }));
    EXPECT_EQ(session.State()["ad"]["format"], "rewarded");
    EXPECT_EQ(session.PrefsGet(MissionManager::TimeKey(1)).text, "2026-01-05T17:00:00")
        << "nothing before the video has paid";
    // Watched to the end, then closed.
    session.Wait(20);
    flow::CloseAd(session);
    // The refresh may arrive some time after the video has closed, so the mark is polled up to a
    // limit instead of being read once.
    ASSERT_TRUE(flow::RunUntil(
        session, [&] { return session.PrefsGet(MissionManager::TimeKey(1)).text == "00:00:00"; },
        120));
    // The mission popup has been open all along; both its face and the lobby's counter have to
    // follow the new mark without being reopened.
    EXPECT_EQ(Face(session, kEntry1), "rewardsection");
    EXPECT_EQ(Text(session, kButton + "counter/Text"), "2");
}

TEST(Missions, AVideoClosedEarlyRefreshesNothing) {
    GameSession session;
    StoreMissions(session, "false", "2026-01-05T17:00:00");
    ASSERT_TRUE(flow::EnterLobby(session));
    OpenMissionPopup(session);
    session.Tap(kEntry1 + "timer/ads");
    ASSERT_TRUE(flow::RunUntil(session, [&] { return !session.State()["ad"].is_null(); }));
    // One second instead of the twenty of the test above: how long the video runs is what decides
    // about the refresh.
    session.Wait(1);
    flow::CloseAd(session);
    // These frames give a late refresh the time to show itself; without them the unchanged mark
    // would prove little.
    session.Frames(30);
    EXPECT_EQ(session.PrefsGet(MissionManager::TimeKey(1)).text, "2026-01-05T17:00:00");
    EXPECT_EQ(Face(session, kEntry1), "timer");
}

TEST(Missions, AMergeCompletesOnlyAMissionThatIsNotResting) {
    // The two 128 tiles stand in one column, so a single move up merges them into the 256 that
    // mission 1 asks for.
    const Cells twin128 = FromRows({{{128, 0, 0, 0}, {128, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}});
    struct Case {
        const char* name;
        const char* mark;
        const char* clock;  // moved before the merge
        const char* success;
        const char* markAfter;
    };
    // The clock offsets count from 09:00. Seven hours lead to 16:00, before the mark, so the
    // mission still rests; eight reach 17:00, where the rest is over. A mark that cannot be parsed
    // counts as no rest and is replaced by zeros, so a damaged pref cannot lock a mission for
    // good.
    const Case cases[] = {
        {"resting", "2026-01-05T17:00:00", "+7h", "false", "2026-01-05T17:00:00"},
        {"its rest ran out while playing", "2026-01-05T17:00:00", "+8h", "true", "00:00:00"},
        {"open", "00:00:00", "+0s", "true", "00:00:00"},
        {"an unreadable mark", "05.01.2026 17:00", "+0s", "true", "00:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own session, since the offsets only hold from the starting clock and a
        // success stored by one case would decide the next.
        GameSession session;
        StoreMissions(session, "false", c.mark);
        boardtest::StartBoard(session, 0, 2, twin128);
        // The clock moves after the board has started, so the rest has to be judged at the merge
        // and not when the board was opened.
        session.Clock(c.clock);
        boardtest::KeyTurn(session, "up");
        EXPECT_EQ(session.PrefsGet("mission1Success").text, c.success);
        EXPECT_EQ(session.PrefsGet(MissionManager::TimeKey(1)).text, c.markAfter);
    }
}

TEST(Missions, TheBoardCountsAnOpenMissionBeforeEight) {
    GameSession::Options options;
    // Mission 2 rests until 12:00, so the 1 on the board can only be mission 1. Were its zero mark
    // taken as midnight plus eight hours, it would rest until 08:00 and the count would be 0.
    options.clock = "2026-01-05T06:30:00";
    GameSession session(options);
    StoreMissions(session, "false", "00:00:00", "2026-01-05T12:00:00");
    boardtest::StartBoard(session, 0, 2,
                          FromRows({{{2, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}}));
    EXPECT_EQ(Text(session, "Canvas/SafeArea/Bottom/mission/Image/Text"), "1");
}

TEST(Missions, TheMergeThatUnlocksThemCountsForNoMission) {
    GameSession session;
    session.Frames(1);
    session.PrefsSetText("STAGE_CLEAR_DATA", kOpened);
    // The merge makes a 512 in stage 1, exactly what mission 2 asks for, so one and the same move
    // could both unlock the mission and complete it.
    const Cells twin256 = FromRows({{{256, 0, 0, 0}, {256, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}});
    boardtest::StartBoard(session, 1, 2, twin256);
    boardtest::KeyTurn(session, "up");
    ASSERT_EQ(session.PrefsGet("missionUnlock").text, "true");
    ASSERT_EQ(session.PrefsGet("mission2stage").number, 1);
    EXPECT_EQ(session.PrefsGet("mission2Success").text, "false")
        << "the 512 that unlocked mission 2's own stage";
    // Nor another in the same run, until the lobby has shown the new missions.
    boardtest::StartBoard(session, 1, 2, twin256);
    boardtest::KeyTurn(session, "up");
    EXPECT_EQ(session.PrefsGet("mission2Success").text, "false");
    // The board and the move are the same as before, and now they count: what held the mission
    // back belonged to the running game and not to the stored prefs.
    session.Restart();
    boardtest::StartBoard(session, 1, 2, twin256);
    boardtest::KeyTurn(session, "up");
    EXPECT_EQ(session.PrefsGet("mission2Success").text, "true");
}

TEST(Missions, MissionsUnlockedDuringARunCountAtOnce) {
    // A cloud restore writes unlocked missions while the game runs.
    GameSession session;
    // The lobby is entered while the missions are still locked, so the game has already seen them
    // closed when the prefs are written behind its back.
    ASSERT_TRUE(flow::EnterLobby(session));
    ASSERT_FALSE(MissionManager::IsUnlocked());
    StoreMissions(session, "false", "00:00:00");
    boardtest::StartBoard(session, 0, 2,
                          FromRows({{{128, 0, 0, 0}, {128, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}}));
    // No restart comes before this move, unlike after an unlock by the board's own merge: missions
    // that arrive through the prefs count at the first fitting merge.
    boardtest::KeyTurn(session, "up");
    EXPECT_EQ(session.PrefsGet("mission1Success").text, "true");
}
