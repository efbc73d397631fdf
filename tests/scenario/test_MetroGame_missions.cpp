// What the board's merges tell the missions: the 512 of stage index 1 that opens them, a
// mission's building that completes it, and the board's mission marker and count.
#include <gtest/gtest.h>

#include <string>

#include "BoardTest.h"
#include "progression/MissionManager.h"

using boardtest::Cells;
using boardtest::FromRows;
using nlohmann::json;

namespace {

// Stage 0 Normal cleared, stage 0 Expert and stage 1 Normal open: where missions can open.
constexpr const char* kOpened = "2,1,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";

// Empty when the object has no text, which then fails the comparison with a number instead of
// stopping the test.
std::string Count(GameSession& session) {
    return session.Find("Canvas/SafeArea/Bottom/mission/Image/Text").text.value_or("");
}

}  // namespace

// The missions open through play: the two 256s share a column, so the move up merges them into the
// 512. The stage progress is stored before the board starts, because it decides which missions are
// possible.
TEST(MetroGameMissions, TheFirst512OfStageTwoOpensTheMissionsOnce) {
    GameSession session;
    session.Frames(1);
    session.PrefsSetText("STAGE_CLEAR_DATA", kOpened);
    const Cells board = FromRows({{{256, 0, 0, 0}, {256, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}});
    boardtest::StartBoard(session, 1, 2, board);  // goal 2048
    EXPECT_FALSE(session.PrefsGet("missionUnlock").exists);
    boardtest::KeyTurn(session, "up");
    EXPECT_EQ(session.PrefsGet("missionUnlock").text, "true");
    // Only stage 0 takes mission 1 and only stage 1 mission 2 with these levels open.
    EXPECT_EQ(session.PrefsGet("mission1stage").number, 0);
    EXPECT_EQ(session.PrefsGet("mission2stage").number, 1);
    // Both opened missions begin uncompleted and with a zero time.
    for (int n = 1; n <= 2; ++n) {
        EXPECT_EQ(session.PrefsGet(MissionManager::SuccessKey(n)).text, "false") << n;
        EXPECT_EQ(session.PrefsGet(MissionManager::TimeKey(n)).text, "00:00:00") << n;
    }
    // Asked through exists, since the text of an entry that was never stored would just read as
    // empty.
    EXPECT_FALSE(session.PrefsGet(MissionManager::TimeKey(3)).exists)
        << "mission 3 is not possible yet";
    EXPECT_TRUE(MissionManager::Instance()->isFirstUnlock);
}

TEST(MetroGameMissions, AMissionsBuildingInItsStageCompletesIt) {
    struct Case {
        const char* name;
        int stage;
        Cells board;
        const char* success;
    };
    // Each pair merges on one move up, 128 + 128 into 256 and 512 + 512 into 1024, so a single
    // turn decides the case.
    const Cells twin128 = FromRows({{{128, 0, 0, 0}, {128, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}});
    const Cells twin512 = FromRows({{{512, 0, 0, 0}, {512, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}});
    // The second and third cases each change one thing from the first, the stage or the building,
    // so both conditions are shown to matter.
    const Case cases[] = {
        {"a 256 in mission 1's stage", 0, twin128, "true"},
        {"a 256 in another stage", 2, twin128, "false"},
        {"a 1024 is no 256", 0, twin512, "false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameSession session;
        session.Frames(1);
        session.PrefsSetText("STAGE_CLEAR_DATA", kOpened);
        // These entries are what the unlocking writes, put in place by hand so the case starts
        // with missions 1 and 2 open and uncompleted.
        session.PrefsSetText("missionUnlock", "true");
        session.PrefsSetInt("mission1stage", 0);
        session.PrefsSetInt("mission2stage", 1);
        for (int n = 1; n <= 2; ++n) {
            session.PrefsSetText(MissionManager::SuccessKey(n), "false");
            session.PrefsSetText(MissionManager::TimeKey(n), "00:00:00");
        }
        boardtest::StartBoard(session, c.stage, 2, c.board);
        EXPECT_TRUE(session.Find("Canvas/SafeArea/Bottom/mission").active);
        EXPECT_FALSE(session.Find("Canvas/SafeArea/Bottom/mission/present").active);
        EXPECT_EQ(Count(session), "2") << "two open missions at nine in the morning";
        boardtest::KeyTurn(session, "up");
        EXPECT_EQ(session.PrefsGet("mission1Success").text, c.success);
        // Completion is stored as the word "true" or "false". The marker and the count must follow
        // it in the same turn: the present appears and the count drops from 2 to 1.
        const bool done = std::string(c.success) == "true";
        EXPECT_EQ(session.Find("Canvas/SafeArea/Bottom/mission/present").active, done);
        EXPECT_EQ(Count(session), done ? "1" : "2");
    }
}

// A new data folder holds no missionUnlock entry, so the button must stay hidden.
TEST(MetroGameMissions, TheMissionButtonShowsOnlyOnceMissionsAreOpen) {
    GameSession session;
    boardtest::StartBoard(session, 0, 0,
                          FromRows({{{2, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}}));
    EXPECT_FALSE(session.Find("Canvas/SafeArea/Bottom/mission").active);
}
