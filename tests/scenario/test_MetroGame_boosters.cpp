// The boosters on the board, chosen with their buttons and aimed with taps: when each is
// refused, what each does, what it costs, undo as deep as the game, and the start booster.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "BoardTest.h"
#include "app/SceneHandler.h"
#include "app/UIManager.h"
#include "board/MetroGame.h"
#include "engine/core/GameObject.h"
#include "engine/driver/Driver.h"
#include "engine/ui/Image.h"
#include "progression/BoosterManager.h"

using boardtest::Cells;
using boardtest::FromRows;
using boardtest::GridOf;
using nlohmann::json;

namespace {

// The number in the button's name is the booster's kind, 1 to 4, the same number that ends its
// "Boost_" key.
std::string Button(int kind) { return "Canvas/SafeArea/Bottom/menuButton" + std::to_string(kind); }

// Looks for the refusal notice among the open popups, whatever else is open.
bool NoticeOpen(const json& state) {
    const auto& popups = state["popups"];
    return std::find(popups.begin(), popups.end(), "MsgInGame") != popups.end();
}

// Read from the game object itself, not from the state's JSON. It differs from selectedBoost
// there: after a refusal this still holds the pressed kind while selectedBoost is "End".
int CurrentBoost() { return SceneHandler::Instance()->metroGame()->currentBoost; }

// A board with something of everything: 2s, 4s, larger buildings and empty cells.
const Cells kMixed = FromRows({{{2, 0, 8, 0}, {0, 4, 0, 16}, {0, 0, 2, 0}, {32, 0, 0, 0}}});

}  // namespace

// Each case presses one button on a prepared board, aims if the refusal only comes with the tap,
// and checks that the notice is the sole effect: stock, board and input state stay as they were.
TEST(MetroGameBoosters, EachIsRefusedWhenItCannotHelp) {
    struct Case {
        const char* name;
        // Counts from 1, so this booster's stock is at index kind - 1 of the state's "boosts".
        int kind;
        Cells board;
        std::optional<std::string> aim;  // a tap after choosing, for the booster that refuses then
        bool dimmed;
    };
    // The boards sit at the edge of each rule. Removing the only building, or the 2s and 4s where
    // there is nothing else, would leave an empty board. The last case taps the 32 at x 0, y 3 of
    // kMixed, half of this board's goal of 64, so doubling it would reach the goal.
    const Case cases[] = {
        {"undo with nothing to undo", 1, kMixed, std::nullopt, true},
        {"remove one with a single building", 2,
         FromRows({{{0, 0, 0, 0}, {0, 8, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}}), std::nullopt, true},
        {"remove 2s and 4s from a board of only 2s and 4s", 3,
         FromRows({{{2, 4, 0, 0}, {0, 2, 0, 0}, {0, 0, 4, 0}, {0, 0, 0, 0}}}), std::nullopt, true},
        {"remove 2s and 4s from a board without any", 3,
         FromRows({{{8, 16, 0, 0}, {0, 32, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}}), std::nullopt,
         true},
        {"double a building of half the goal", 4, kMixed, "tile:0,3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameSession session;
        boardtest::StartBoard(session, 0, 0, c.board);
        session.Tap(Button(c.kind));
        // Only doubling gets this far: its button accepts the choice, and the refusal depends on
        // which building is tapped.
        if (c.aim) session.Tap(*c.aim);
        const json state = boardtest::Settle(session);
        EXPECT_TRUE(NoticeOpen(state));
        // Separates the two kinds of notice: the one shown after aiming is listed among the popups
        // but does not count as an open popup for UIManager.
        EXPECT_EQ(UIManager::Instance()->bPopupOpen(), c.dimmed);
        // Opened undimmed, the notice lies over the news line: none of it may show through.
        const engine::GameObject* panel = engine::Driver::Resolve("popup:MsgInGame/Image").object;
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->GetComponent<engine::Image>()->color.a, 1.0f);
        EXPECT_EQ(CurrentBoost(), c.kind);
        EXPECT_EQ(state["selectedBoost"], "End");
        EXPECT_EQ(state["boosts"], json({5, 5, 5, 5})) << "a refusal costs nothing";
        EXPECT_EQ(GridOf(state), c.board);
        EXPECT_EQ(state["gameState"], "waitingForInput");
    }
}

// Starts every case from kMixed, uses one booster, checks the board, the stock and what was
// stored, then undoes it and expects kMixed again.
TEST(MetroGameBoosters, EachUseDoesItsWorkCostsOneAndCanBeUndone) {
    struct Case {
        const char* name;
        int kind;
        std::string aim;
        Cells after;
    };
    // Cells are named x,y while the rows below are listed by y: tile:2,0 is the 8 in the first
    // row, and tile:3,1 is the 16 that becomes 32. cell:3,3 is empty, which shows that kind 3
    // needs no building under the tap.
    const Case cases[] = {
        {"remove one: the tapped building goes", 2, "tile:2,0",
         FromRows({{{2, 0, 0, 0}, {0, 4, 0, 16}, {0, 0, 2, 0}, {32, 0, 0, 0}}})},
        {"remove 2s and 4s: a tap anywhere clears them", 3, "cell:3,3",
         FromRows({{{0, 0, 8, 0}, {0, 0, 0, 16}, {0, 0, 0, 0}, {32, 0, 0, 0}}})},
        {"double one: the tapped building doubles", 4, "tile:3,1",
         FromRows({{{2, 0, 8, 0}, {0, 4, 0, 32}, {0, 0, 2, 0}, {32, 0, 0, 0}}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameSession session;
        boardtest::StartBoard(session, 0, 0, kMixed);
        session.Tap(Button(c.kind));
        EXPECT_EQ(session.State()["selectedBoost"], "Boost_" + std::to_string(c.kind));
        session.Tap(c.aim);
        json state = boardtest::Settle(session);
        EXPECT_EQ(GridOf(state), c.after) << "no tile spawns after a booster";
        EXPECT_EQ(state["selectedBoost"], "End");
        EXPECT_EQ(state["score"], 0) << "a booster is no merge";
        // Only the used kind drops from 5 to 4: for kind 2 the stock reads 5, 4, 5, 5.
        json stock = {5, 5, 5, 5};
        stock[c.kind - 1] = 4;
        EXPECT_EQ(state["boosts"], stock);
        EXPECT_EQ(session.PrefsGet("Boost_" + std::to_string(c.kind)).number, 4);
        // The stored board must already be the changed one, or reopening the game would give back
        // the building while the booster stayed spent.
        EXPECT_EQ(session.PrefsGet("ContinueData").text, boardtest::ContinueText(c.after));

        // Undo is chosen and then confirmed with a tap on the board. Cell 1,2 is empty in all the
        // cases, as undo needs no building there, and it costs one of its own stock.
        session.Tap(Button(1));
        session.Tap("cell:1,2");
        state = boardtest::Settle(session);
        EXPECT_EQ(GridOf(state), kMixed);
        EXPECT_EQ(state["boosts"][0], 4);
    }
}

// A booster that needs a building ignores the tap and stays chosen, so the player can aim again at
// no cost.
TEST(MetroGameBoosters, TappingAnEmptyCellUsesOnlyTheBoostersThatNeedNoBuilding) {
    struct Case {
        int kind;
        bool used;
    };
    const Case cases[] = {{1, true}, {2, false}, {3, true}, {4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        GameSession session;
        boardtest::StartBoard(session, 0, 0, kMixed);
        // The move is there for kind 1, which would otherwise be refused at its button.
        const Cells moved = GridOf(boardtest::KeyTurn(session, "down"));  // something to undo
        std::string empty;
        // The spawned tile may land in any free cell, so the empty one is searched for after the
        // move instead of being fixed. Both loops stop at the first hit.
        for (int x = 0; x < 4 && empty.empty(); ++x)
            for (int y = 0; y < 4 && empty.empty(); ++y)
                if (moved[x][y] == 0) empty = "cell:" + std::to_string(x) + "," + std::to_string(y);
        session.Tap(Button(c.kind));
        session.Tap(empty);
        const json state = boardtest::Settle(session);
        EXPECT_EQ(state["boosts"][c.kind - 1], c.used ? 4 : 5);
        EXPECT_EQ(state["selectedBoost"], c.used ? "End" : "Boost_" + std::to_string(c.kind));
    }
}

// The choice goes from 2 to 4 and then to none, without a tap on the board, so the stock must
// still be full at the end.
TEST(MetroGameBoosters, ASecondPressDropsTheChoiceAndAnotherButtonReplacesIt) {
    GameSession session;
    boardtest::StartBoard(session, 0, 0, kMixed);
    session.Tap(Button(2));
    EXPECT_EQ(session.State()["selectedBoost"], "Boost_2");
    EXPECT_TRUE(session.Find("Canvas/SafeArea/Top/Popup_itemUse").active);
    session.Tap(Button(4));
    EXPECT_EQ(session.State()["selectedBoost"], "Boost_4");
    session.Tap(Button(4));
    json state = session.State();
    EXPECT_EQ(state["selectedBoost"], "End");
    EXPECT_FALSE(session.Find("Canvas/SafeArea/Top/Popup_itemUse").active);
    EXPECT_EQ(state["boosts"], json({5, 5, 5, 5}));
    EXPECT_FALSE(session.Find("cell:0,0/Effect/ClickArea_effect").active) << "highlights off";
}

// With kind 3 chosen, a cell shows one highlight or the other and never both: of kMixed's six
// buildings, the two 2s and the 4 are marked as removable.
TEST(MetroGameBoosters, TheHighlightsShowWhereABoosterCanAct) {
    GameSession session;
    boardtest::StartBoard(session, 0, 0, kMixed);
    session.Tap(Button(3));
    const Cells& board = kMixed;
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) {
            const std::string cell = "cell:" + std::to_string(x) + "," + std::to_string(y);
            const bool removable = board[x][y] == 2 || board[x][y] == 4;
            EXPECT_EQ(session.Find(cell + "/Effect/ClickArea_effect").active, removable) << cell;
            EXPECT_EQ(session.Find(cell + "/Effect/NonClickArea_effect").active, !removable)
                << cell;
        }
}

// Plays until thirty moves have changed the board, then undoes them one by one down to the first
// board.
TEST(MetroGameBoosters, UndoGoesBackAsFarAsTheGame) {
    GameSession session;
    session.Frames(1);
    // Thirty undos need more than the usual stock. Of these 40, 10 are left at the end, and the
    // refused press after the last undo takes none.
    session.PrefsSetInt("Boost_1", 40);
    boardtest::StartBoard(session, 6, 2,
                          FromRows({{{2, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 4, 0}, {0, 0, 0, 0}}}));
    std::vector<Cells> before;
    const std::string keys[] = {"down", "right", "up", "left"};
    Cells now = GridOf(session.State());
    // A key that changes nothing leaves no undo step, so only real changes are counted. The limit
    // of 200 keys ends the loop if the board gets stuck, and the assertion below then fails.
    for (int i = 0; i < 200 && before.size() < 30; ++i) {
        const Cells next = GridOf(boardtest::KeyTurn(session, keys[i % 4]));
        if (next != now) before.push_back(now);
        now = next;
    }
    ASSERT_EQ(before.size(), 30u);
    const int score = session.State()["score"].get<int>();
    // Runs from the last index down to 0; the test comes before the decrement because i is
    // unsigned. before[i] is the board as it was ahead of move i + 1.
    for (size_t i = before.size(); i-- > 0;) {
        session.Tap(Button(1));
        session.Tap("cell:0,0");
        const json state = boardtest::Settle(session);
        ASSERT_EQ(GridOf(state), before[i]) << "undo " << before.size() - i;
        EXPECT_EQ(state["score"], score) << "undo keeps the points";
    }
    session.Tap(Button(1));
    const json state = session.State();
    EXPECT_TRUE(NoticeOpen(state)) << "the first board has nothing before it";
    EXPECT_EQ(state["boosts"][0], 10);
}

TEST(MetroGameBoosters, TheStartBoosterUpgradesTheFirstTileToHalfTheGoal) {
    GameSession session;
    const json start = boardtest::StartBoard(session, 0, 1);  // goal 256
    const Cells first = GridOf(start);
    // One tile has to be upgraded and the other left alone, so the counts below rest on exactly
    // two starting tiles.
    ASSERT_EQ(boardtest::Tiles(first), 2);
    // The start-booster popup's reward, as its advertisement pays out.
    BoosterManager::Instance()->isBoostStart = true;
    session.Frames(1);
    const json state = session.State();
    const Cells after = GridOf(state);
    int upgraded = 0, kept = 0;
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) {
            // Only cells filled at the start are compared. With a goal of 256 the upgraded tile is
            // 128, and the other must keep its value in its place.
            if (first[x][y] == 0) continue;
            upgraded += after[x][y] == 128;
            kept += after[x][y] == first[x][y];
        }
    EXPECT_EQ(upgraded, 1);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(boardtest::Tiles(after), 2);
    // The flag is used up by the upgrade, so it cannot upgrade a second tile in a later frame.
    EXPECT_FALSE(BoosterManager::Instance()->isBoostStart);
    EXPECT_EQ(state["news"], boardtest::Msg(session, "N_1_128_1"));
    EXPECT_EQ(session.PrefsGet("ContinueData").text, boardtest::ContinueText(after))
        << "the upgrade is kept at once";
}

// Presses a button between the key and the end of the slide, when the turn still has its tile to
// spawn.
TEST(MetroGameBoosters, AButtonPressedWhileTheTilesSlideLeavesTheTurnAlone) {
    GameSession session;
    boardtest::StartBoard(session, 0, 0, kMixed);
    session.Key("down");
    session.Tap(Button(2));
    const json state = boardtest::Settle(session);
    // kMixed after "down": each column falls to y 3 and nothing merges. The column of x 2, for
    // example, ends with the 8 above the 2.
    const Cells moved = FromRows({{{0, 0, 0, 0}, {0, 0, 0, 0}, {2, 0, 8, 0}, {32, 4, 2, 16}}});
    EXPECT_TRUE(boardtest::PlusOneSpawn(moved, GridOf(state))) << "the move still gets its tile";
    EXPECT_EQ(state["selectedBoost"], "End");
    EXPECT_EQ(state["gameState"], "waitingForInput");
}
