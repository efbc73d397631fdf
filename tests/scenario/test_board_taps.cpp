// Taps and drags on the board as a phone of each common shape sees it: every building and
// every empty cell takes the tap aimed at it, and the interface over the board keeps its
// presses to itself.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "BoardTest.h"
#include "engine/core/GameObject.h"
#include "engine/driver/Driver.h"
#include "engine/render/WorldPointer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenPoint.h"

using boardtest::Cells;
using boardtest::FromRows;
using boardtest::GridOf;
using engine::Driver;
using engine::GameObject;
using engine::Vector2;
using nlohmann::json;

namespace {

struct Screen {
    const char* name;
    int width;
    int height;
};

void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.name; }

GameSession::Options On(const Screen& screen) {
    GameSession::Options options;
    options.screenWidth = screen.width;
    options.screenHeight = screen.height;
    return options;
}

std::string Cell(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

const char* const kDoubleButton = "Canvas/SafeArea/Bottom/menuButton4";

// Sixteen different buildings, the one on (x, y) the smallest: doubling it is never refused,
// and a tap that lands anywhere else doubles some other building.
Cells AllDifferent(int x, int y) {
    Cells cells{};
    for (int cx = 0; cx < 4; ++cx)
        for (int cy = 0; cy < 4; ++cy) cells[cx][cy] = 2 << ((cx + 4 * cy - x - 4 * y + 16) % 16);
    return cells;
}

// Buildings on every cell of one colour of a chessboard, so each empty cell has buildings on
// all of its sides.
Cells Chessboard(int colour) {
    Cells cells{};
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) cells[x][y] = (x + y) % 2 == colour ? 8 : 0;
    return cells;
}

GameObject* Object(const std::string& path) { return Driver::Resolve(path).object; }

// Where a press at the object's centre goes, in whole pixels as a finger lands.
Vector2 ScreenPoint(GameObject* obj) {
    const Vector2 p = engine::ScreenPointOf(obj).value_or(Vector2{-1, -1});
    return {std::round(p.x), std::round(p.y)};
}

// Moves a widget so that its centre is on the screen point: what is tested is that the
// interface over the board takes the press, wherever the layout happens to put it.
void CentreOn(GameObject* widget, Vector2 at) {
    auto* rect = dynamic_cast<engine::RectTransform*>(widget->transform());
    ASSERT_NE(rect, nullptr);
    const engine::Rect now = engine::WidgetScreenRect(rect);
    const float pixelsPerUnit = now.width / rect->rect().width;
    rect->anchoredPosition += (at - now.center()) / pixelsPerUnit;
}

class BoardTaps : public testing::TestWithParam<Screen> {};

}  // namespace

TEST_P(BoardTaps, EachBuildingTakesTheTapAimedAtIt) {
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) {
            SCOPED_TRACE("tile " + Cell(x, y));
            GameSession session(On(GetParam()));
            const Cells board = AllDifferent(x, y);
            boardtest::StartBoard(session, 0, 0, board);
            session.Tap(kDoubleButton);
            ASSERT_EQ(session.State()["selectedBoost"], "Boost_4");
            session.Tap("tile:" + Cell(x, y));
            Cells doubled = board;
            doubled[x][y] *= 2;
            EXPECT_EQ(GridOf(boardtest::Settle(session)), doubled);
        }
}

TEST_P(BoardTaps, EachEmptyCellTakesTheTapAimedAtIt) {
    for (int colour = 0; colour < 2; ++colour) {
        GameSession session(On(GetParam()));
        const Cells board = Chessboard(colour);
        boardtest::StartBoard(session, 0, 0, board);
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 4; ++y) {
                if (board[x][y] != 0) continue;
                EXPECT_EQ(session.Tap("cell:" + Cell(x, y)),
                          "Board/cell" + std::to_string(x) + "_" + std::to_string(y));
            }
        EXPECT_EQ(GridOf(session.State()), board) << "a tap without a booster does nothing";
    }
}

// A press on a widget over the board, a drag far past the swipe's reach and a release: on the
// way back to the widget or out where the drag ended.
TEST_P(BoardTaps, ADragStartedOnTheInterfaceLeavesTheBoardAlone) {
    struct Case {
        const char* name;
        const char* widget;  // null: nothing of the interface over the board
        const char* cell;    // the part of the board under the press
        bool releasedOnWidget;
        const char* selected;
    };
    const Case cases[] = {
        {"the bare board moves", nullptr, "cell:1,2", false, "End"},
        {"a button released on it clicks", kDoubleButton, "cell:1,2", true, "Boost_4"},
        {"a button released off it does not click", kDoubleButton, "cell:1,2", false, "End"},
        {"the top bar over the back corner", "Canvas/SafeArea/Top/Bar", "cell:0,0", false, "End"},
        {"the bottom bar over the front corner", "Canvas/SafeArea/Bottom/Bar", "cell:3,3", false,
         "End"},
    };
    const Cells board = FromRows({{{0, 0, 8, 0}, {0, 4, 0, 16}, {2, 0, 2, 0}, {32, 0, 0, 0}}});
    const Vector2 drag{141, -141};  // 200 pixels toward the bottom right: a move down
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameSession session(On(GetParam()));
        boardtest::StartBoard(session, 0, 0, board);
        GameObject* cell = Object(c.cell);
        ASSERT_NE(cell, nullptr);
        const Vector2 at = ScreenPoint(cell);
        GameObject* widget = c.widget ? Object(c.widget) : nullptr;
        if (c.widget) {
            ASSERT_NE(widget, nullptr);
            CentreOn(widget, at);
        }
        ASSERT_EQ(Driver::PathOf(engine::WorldPointer::HitTest(at)), Driver::PathOf(cell))
            << "the board is under the press";
        ASSERT_EQ(Driver::PathOf(engine::PointerHitTest(at)),
                  Driver::PathOf(widget ? widget : cell))
            << "what the driver answers for the press";

        session.Press(at.x, at.y);
        for (int step = 1; step <= 4; ++step)
            session.Move(at.x + drag.x * step / 4, at.y + drag.y * step / 4);
        if (c.releasedOnWidget)
            for (int step = 3; step >= 0; --step)
                session.Move(at.x + drag.x * step / 4, at.y + drag.y * step / 4);
        const Vector2 end = c.releasedOnWidget ? at : at + drag;
        session.Release(end.x, end.y);
        const json state = boardtest::Settle(session);

        if (c.widget)
            EXPECT_EQ(GridOf(state), board);
        else
            EXPECT_TRUE(boardtest::PlusOneSpawn(
                FromRows({{{0, 0, 0, 0}, {0, 0, 0, 0}, {2, 0, 8, 0}, {32, 4, 2, 16}}}),
                GridOf(state)));
        EXPECT_EQ(state["selectedBoost"], c.selected);
    }
}

INSTANTIATE_TEST_SUITE_P(PhoneShapes, BoardTaps,
                         testing::Values(Screen{"9x16", 1080, 1920}, Screen{"9x19_5", 1080, 2340}),
                         [](const auto& info) { return std::string(info.param.name); });
