// Moves on the board through the player's input: the merge rule, the four directions by key
// and by swipe, the swipe's threshold and its one move per press, and moves that change
// nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "BoardTest.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ScreenPoint.h"

using boardtest::Cells;
using boardtest::FromRows;
using boardtest::GridOf;
using nlohmann::json;

namespace {

// A 2 in the middle of the board, free to go anywhere.
const Cells kLoneTile = FromRows({{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 0, 0}}});

// An empty board with one tile. Cells are indexed x first, then y, the other way round from the
// rows given to FromRows.
Cells WithTile(int x, int y, int v) {
    Cells cells{};
    cells[x][y] = v;
    return cells;
}

// The undo booster is refused exactly when there is nothing to undo.
bool UndoRefused(GameSession& session) {
    // Asking has an effect: a refusal leaves the notice open, and an accepted press leaves undo
    // chosen. It therefore belongs at the end of a test, or where the open notice is wanted.
    session.Tap("Canvas/SafeArea/Bottom/menuButton1");
    const json state = session.State();
    const auto& popups = state["popups"];
    return std::find(popups.begin(), popups.end(), "MsgInGame") != popups.end() &&
           state["selectedBoost"] == "End";
}

}  // namespace

// Tries the merge rule on a single column, so that each case shows only the order in which tiles
// close up and merge. Points are the sum of the merged tiles' new values.
TEST(MetroGameMoves, TheMergeRuleOfOneColumn) {
    struct Case {
        std::array<int, 4> column;  // rows 0-3, moved toward row 0
        std::array<int, 4> after;
        int points;
    };
    const Case cases[] = {
        {{2, 2, 2, 2}, {4, 4, 0, 0}, 8},  // each pair merges once
        {{2, 2, 4, 0}, {4, 4, 0, 0}, 4},  // the new 4 does not merge again
        {{4, 2, 2, 0}, {4, 4, 0, 0}, 4},   {{8, 4, 4, 0}, {8, 8, 0, 0}, 8},
        {{2, 0, 2, 4}, {4, 4, 0, 0}, 4},  // a gap closes before the merge
        {{2, 4, 8, 16}, {2, 4, 8, 16}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.column));
        GameSession session;
        Cells board{};
        // Fills the column of x 1; the other twelve cells are empty, so a spawned tile always has
        // room.
        board[1] = c.column;
        boardtest::StartBoard(session, 0, 0, board);
        const json state = boardtest::KeyTurn(session, "up");
        Cells expected{};
        expected[1] = c.after;
        if (c.after == c.column)
            EXPECT_EQ(GridOf(state), expected) << "nothing moved, so nothing spawns";
        else
            EXPECT_TRUE(boardtest::PlusOneSpawn(expected, GridOf(state)));
        // The score starts at 0, so after one move the score, the best and the stored score are
        // all just this move's points: four 2s make two 4s, which is 8.
        EXPECT_EQ(state["score"], c.points);
        EXPECT_EQ(state["best"], c.points);
        EXPECT_EQ(session.PrefsGet("CURRENT_SCORE").number, c.points);
    }
}

// The board lies diagonally on the screen, so each key matches a slanted swipe. Screen y grows
// upward: "swipe -80 80" goes up and to the left and does what the up key does, moving tiles
// toward y 0.
TEST(MetroGameMoves, KeysAndSwipesMoveAlongTheDiagonalsOfTheScreen) {
    struct Case {
        std::string input;  // "key NAME" or "swipe DX DY"
        int x, y;           // where the lone 2 of (1, 2) ends
    };
    // Left and right run against the grid's numbering: left moves tiles toward x 3 and right
    // toward x 0. From 1,2 the tile can travel in all four directions, so each case ends in a
    // different cell.
    const Case cases[] = {
        {"key up", 1, 0},        {"key down", 1, 3},     {"key left", 3, 2},
        {"key right", 0, 2},     {"swipe -80 80", 1, 0}, {"swipe 80 -80", 1, 3},
        {"swipe -80 -80", 3, 2}, {"swipe 80 80", 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        GameSession session;
        boardtest::StartBoard(session, 0, 0, kLoneTile);
        session.Command(c.input);
        const json state = boardtest::Settle(session);
        EXPECT_TRUE(boardtest::PlusOneSpawn(WithTile(c.x, c.y, 2), GridOf(state)));
        EXPECT_EQ(state["gameState"], "waitingForInput");
    }
}

// The 2 at 0,0 already lies against both sides it is pushed to: up is toward y 0 and right is
// toward x 0.
TEST(MetroGameMoves, AMoveThatChangesNothingSpawnsNothingAndLeavesNoUndo) {
    GameSession session;
    const Cells corner = WithTile(0, 0, 2);
    boardtest::StartBoard(session, 0, 0, corner);
    json state = boardtest::KeyTurn(session, "up");
    EXPECT_EQ(GridOf(state), corner);
    state = boardtest::KeyTurn(session, "right");
    EXPECT_EQ(GridOf(state), corner);
    EXPECT_EQ(state["gameState"], "waitingForInput");
    // Had either key stored a step, undo would be accepted here and would give back the same board
    // at the cost of a booster.
    EXPECT_TRUE(UndoRefused(session));
}

// Between press and release there is no Move(), so the swipe is recognized and the finger lifted
// in a single frame. That path must drop an empty move just as the keys do.
TEST(MetroGameMoves, AMoveThatChangesNothingInTheFrameTheFingerLiftsLeavesNoUndo) {
    GameSession session;
    const Cells corner = WithTile(0, 0, 2);
    boardtest::StartBoard(session, 0, 0, corner);
    const engine::Vector2 centre = boardtest::BoardCentre();
    session.Press(centre.x, centre.y);
    // The whole swipe (up, toward the 2's own row) happens in the frame of the release.
    session.Release(centre.x - 100, centre.y + 100);
    const json state = boardtest::Settle(session);
    EXPECT_EQ(GridOf(state), corner);
    EXPECT_TRUE(UndoRefused(session));
}

// The counterpart of the refusals above: after a real move the button accepts the choice and opens
// no notice. Without a tap on the board, the undo itself is not carried out.
TEST(MetroGameMoves, AMoveThatChangesTheBoardCanBeUndone) {
    GameSession session;
    boardtest::StartBoard(session, 0, 0, kLoneTile);
    boardtest::KeyTurn(session, "down");
    session.Tap("Canvas/SafeArea/Bottom/menuButton1");
    const json state = session.State();
    EXPECT_EQ(state["selectedBoost"], "Boost_1");
    EXPECT_EQ(state["popups"], json::array());
}

// Both boards are full and a key along y changes neither, so the result depends only on whether a
// pair is left along x.
TEST(MetroGameMoves, AFullBoardEndsOnlyWithoutEqualNeighbours) {
    struct Case {
        const char* name;
        Cells board;
        std::string stateAfter;
    };
    // The boards differ in one cell: a 2 instead of a 4 at x 1, y 0 makes the pair in the first
    // row. No column of either board has equal neighbours.
    const Case cases[] = {
        {"a pair along x only",
         FromRows({{{2, 2, 8, 16}, {4, 8, 16, 32}, {2, 4, 8, 16}, {4, 8, 16, 32}}}),
         "waitingForInput"},
        {"no pair", FromRows({{{2, 4, 8, 16}, {4, 8, 16, 32}, {2, 4, 8, 16}, {4, 8, 16, 32}}}),
         "warning"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameSession session;
        boardtest::StartBoard(session, 0, 0, c.board);
        const std::string stored = session.PrefsGet("ContinueData").text;
        // Along y nothing can move on either board.
        const json state = boardtest::KeyTurn(session, "up");
        EXPECT_EQ(GridOf(state), c.board);
        EXPECT_EQ(state["gameState"], c.stateAfter);
        // A refused move must not rewrite the saved game, even when it brings the warning.
        EXPECT_EQ(session.PrefsGet("ContinueData").text, stored);
    }
}

// A full board is not a stuck one: the merge itself makes the room that the new tile needs.
TEST(MetroGameMoves, AFullBoardWithAPairStillMovesAlongThePair) {
    GameSession session;
    const Cells board = FromRows({{{2, 2, 8, 16}, {4, 8, 16, 32}, {2, 4, 8, 16}, {4, 8, 16, 32}}});
    boardtest::StartBoard(session, 0, 0, board);
    const json state = boardtest::KeyTurn(session, "right");  // the grid's x = 0 side
    // Only the first row changes: 2, 2, 8, 16 closes up to 4, 8, 16 and frees x 3. That is the
    // only empty cell, so the spawned tile can only appear there.
    const Cells expected =
        FromRows({{{4, 8, 16, 0}, {4, 8, 16, 32}, {2, 4, 8, 16}, {4, 8, 16, 32}}});
    EXPECT_TRUE(boardtest::PlusOneSpawn(expected, GridOf(state)));
    EXPECT_EQ(state["score"], 4);
}

TEST(MetroGameMoves, ASwipeMovesOnlyOnceItIsLongerThanFiftyPixels) {
    struct Case {
        const char* swipe;
        bool moves;
    };
    // Length is measured along the swipe and not per axis: 30 and 40 give 50, which is still too
    // short, and 30.6 and 40.8 give 51. The two long straight swipes show that length alone is not
    // enough.
    const Case cases[] = {
        {"swipe 30 -40", false},     // exactly 50 pixels
        {"swipe 30.6 -40.8", true},  // 51 pixels
        {"swipe 0 -400", false},     // straight down the screen is no diagonal
        {"swipe 400 0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.swipe);
        GameSession session;
        boardtest::StartBoard(session, 0, 0, kLoneTile);
        session.Command(c.swipe);
        const json state = boardtest::Settle(session);
        if (c.moves)
            EXPECT_TRUE(boardtest::PlusOneSpawn(WithTile(1, 3, 2), GridOf(state)));
        else
            EXPECT_EQ(GridOf(state), kLoneTile);
    }
}

// Follows one long press out along a diagonal and back past its start, and expects the first move
// to be the only one.
TEST(MetroGameMoves, OnePressMakesOneMoveHoweverFarTheFingerGoes) {
    GameSession session;
    boardtest::StartBoard(session, 0, 0, kLoneTile);
    const engine::Vector2 c = boardtest::BoardCentre();
    session.Press(c.x, c.y);
    // Ends 120 right and 120 below the start, far over the threshold, so the tile goes to y 3 as
    // with the down key.
    for (int step = 1; step <= 4; ++step) session.Move(c.x + 30 * step, c.y - 30 * step);
    session.Frames(20);
    // Still held: back across the start and on toward the opposite corner.
    for (int step = 1; step <= 8; ++step)
        session.Move(c.x + 120 - 40 * step, c.y - 120 + 40 * step);
    // The frames let the first slide end while the finger is still down, so a second move would
    // not be held back by a running turn.
    session.Frames(20);
    session.Release(c.x - 200, c.y + 200);
    const json state = boardtest::Settle(session);
    EXPECT_TRUE(boardtest::PlusOneSpawn(WithTile(1, 3, 2), GridOf(state)));
    // The lone 2 plus one spawned tile. A second move, toward y 0, would take the 2 away from 1,3
    // and bring another tile.
    EXPECT_EQ(boardtest::Tiles(GridOf(state)), 2);
}

// A phone's finger is the pointer: the same gestures by one finger and by the pointer make
// the same moves, in the same frames.
TEST(MetroGameMoves, OneFingerMovesTheBoardExactlyAsThePointerDoes) {
    const Cells board = FromRows({{{2, 0, 4, 0}, {0, 8, 0, 2}, {4, 0, 2, 0}, {0, 2, 0, 8}}});
    const engine::Vector2 diagonals[] = {{80, -80}, {-80, 80}, {-80, -80}, {80, 80}};
    struct Turn {
        Cells grid;
        int score;
        int64_t movedAt;  // frames after the press when the slide began
    };
    // Plays all four diagonals in a new session with the same default seed, so the same moves at
    // the same moments bring the same spawned tiles and whole boards can be compared.
    auto play = [&](bool byFinger) {
        GameSession session;
        boardtest::StartBoard(session, 0, 0, board);
        std::vector<Turn> turns;
        for (const engine::Vector2 d : diagonals) {
            const engine::Vector2 c = boardtest::BoardCentre();
            // Asking for zero frames reads the count without playing on.
            const int64_t start = session.Frames(0);
            int64_t movedAt = -1;
            for (int step = 0; step <= 5; ++step) {
                // Goes out in quarters and stays at the end for step 5, where the finger lifts.
                // For 80 by 80 the second quarter is about 57 pixels from the start, the first one
                // beyond the 50 that a swipe needs.
                const engine::Vector2 at = c + d * (static_cast<float>(std::min(step, 4)) / 4);
                // An empty list of touches means that no finger is left on the screen, which is
                // the release.
                if (byFinger)
                    session.Touches(step < 5 ? std::vector<engine::Vector2>{at}
                                             : std::vector<engine::Vector2>{});
                else if (step == 0)
                    session.Press(at.x, at.y);
                else if (step < 5)
                    session.Move(at.x, at.y);
                else
                    session.Release(at.x, at.y);
                // Looked at after every step, so that the first one on which the game leaves its
                // waiting state is caught.
                if (movedAt < 0 && session.State()["gameState"] != "waitingForInput")
                    movedAt = session.Frames(0) - start;
            }
            const json state = boardtest::Settle(session);
            turns.push_back({GridOf(state), state["score"].get<int>(), movedAt});
        }
        return turns;
    };
    const std::vector<Turn> byPointer = play(false), byFinger = play(true);
    ASSERT_EQ(byFinger.size(), byPointer.size());
    for (size_t i = 0; i < byPointer.size(); ++i) {
        SCOPED_TRACE("gesture " + std::to_string(i));
        // Without this check, a gesture that moved nothing in either run would give -1 twice and
        // pass as equal.
        EXPECT_NE(byPointer[i].movedAt, -1) << "the gesture moves the board";
        EXPECT_EQ(byFinger[i].grid, byPointer[i].grid);
        EXPECT_EQ(byFinger[i].score, byPointer[i].score);
        EXPECT_EQ(byFinger[i].movedAt, byPointer[i].movedAt);
    }
}

// A touch and its lifting on the same spot must work as a click on a button, not only as a swipe
// on the board.
TEST(MetroGameMoves, AFingerPressesTheInterfaceAsThePointerDoes) {
    GameSession session;
    boardtest::StartBoard(session, 0, 0, kLoneTile);
    const std::optional<engine::Vector2> pause =
        engine::ScreenPointOf(engine::GameObject::Find("Canvas/SafeArea/Bottom/Pause_button"));
    ASSERT_TRUE(pause);
    session.Touches({*pause});
    session.Touches({});
    EXPECT_EQ(session.State()["popups"], json({"Pause"}));
}

// The drag is the same in both cases and goes the way that sends the lone 2 to 1,3 when it starts
// on the open board. Only the place of the press keeps the board still.
TEST(MetroGameMoves, ASwipeMustStartOnTheBoard) {
    struct Case {
        const char* name;
        bool underAd;
        engine::Vector2 offset;  // of the press from the board's middle
    };
    const Case cases[] = {
        {"on empty ground", false, {-530, -540}},
        {"on the board, under the advertisement that covers it", true, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameSession session;
        boardtest::StartBoard(session, 0, 0, kLoneTile, !c.underAd);
        // Makes sure the setup is what the case says. An advertisement in the first case would
        // stop the swipe by itself, and the empty ground would go untested.
        ASSERT_EQ(session.State()["ad"].is_null(), !c.underAd);
        const engine::Vector2 at = boardtest::BoardCentre() + c.offset;
        session.Press(at.x, at.y);
        for (int step = 1; step <= 4; ++step) session.Move(at.x + 40 * step, at.y - 40 * step);
        session.Release(at.x + 160, at.y - 160);
        const json state = boardtest::Settle(session);
        EXPECT_EQ(GridOf(state), kLoneTile);
    }
}

TEST(MetroGameMoves, NothingMovesWhileAPopupIsOpen) {
    GameSession session;
    boardtest::StartBoard(session, 0, 0, kLoneTile);
    // This call is also the setup: nothing has been played, so undo is refused and its notice
    // stays open for the moves below.
    ASSERT_TRUE(UndoRefused(session)) << "the notice is the popup";
    boardtest::KeyTurn(session, "down");
    // 80 right and 80 down is the swipe that matches the down key, so both ways of input try the
    // same move, which the lone 2 could make on a free board.
    const json state = boardtest::SwipeTurn(session, 80, -80);
    EXPECT_EQ(GridOf(state), kLoneTile);
    // The notice must still be there at the end. Had the key or the swipe closed it, the still
    // board would not show that an open popup blocks moves.
    EXPECT_FALSE(state["popups"].empty());
}
