// The news line above the board: breaking news for a first building, the regular headline
// every 20 turns, the five headlines of one building and the late ones after them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "BoardTest.h"
#include "app/SceneHandler.h"
#include "board/MetroGame.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using boardtest::Cells;
using boardtest::FromRows;
using boardtest::GridOf;
using nlohmann::json;

namespace {

std::string News(GameSession& session) { return session.State().value("news", std::string()); }

MetroGame* Board() { return SceneHandler::Instance()->metroGame(); }

}  // namespace

TEST(MetroGameNews, AFirstBuildingIsBreakingNewsAndASecondOneIsNot) {
    GameSession session;
    boardtest::StartBoard(session, 0, 2,
                          FromRows({{{4, 0, 0, 0}, {4, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}}));
    EXPECT_EQ(News(session), boardtest::Msg(session, "N_1_4_1")) << "the highest building loaded";
    json state = boardtest::KeyTurn(session, "up");
    ASSERT_EQ(GridOf(state)[0][0], 8);
    EXPECT_EQ(state["news"], boardtest::Msg(session, "N_1_8_1"));

    // Another 8 later makes no news of its own.
    session.Tap("Canvas/SafeArea/Bottom/menuButton1");
    session.Tap("cell:3,3");
    state = boardtest::Settle(session);
    ASSERT_EQ(GridOf(state)[0][0], 4);
    boardtest::KeyTurn(session, "up");
    EXPECT_EQ(News(session), boardtest::Msg(session, "N_1_8_1"));
}

TEST(MetroGameNews, TheRecentHighestBuildingLeadsTheNewsEveryTwentyTurns) {
    GameSession session;
    // Full, with one pair along x in the last row and one along y to keep the game going.
    const Cells board = FromRows({{{2, 8, 2, 8}, {2, 16, 4, 32}, {16, 2, 16, 2}, {4, 4, 16, 32}}});
    boardtest::StartBoard(session, 0, 2, board);
    EXPECT_EQ(News(session), boardtest::Msg(session, "N_1_32_1")) << "the highest building loaded";
    // Turn 1 merges the 4s into an 8, which has been built before: no breaking news.
    // The highest building since the last headline is the second 32 placed on loading.
    json state = boardtest::KeyTurn(session, "right");
    ASSERT_EQ(state["score"], 8);
    for (int turn = 2; turn <= 20; ++turn) {
        state = boardtest::KeyTurn(session, "right");
        ASSERT_EQ(state["gameState"], "waitingForInput");
        ASSERT_EQ(state["news"], boardtest::Msg(session, "N_1_32_1")) << "turn " << turn;
    }
    state = boardtest::KeyTurn(session, "right");
    EXPECT_EQ(state["news"], boardtest::Msg(session, "N_1_32_2")) << "turn 21";
    // Twenty turns without a merge have nothing new to report.
    for (int turn = 22; turn <= 45; ++turn) state = boardtest::KeyTurn(session, "right");
    EXPECT_EQ(state["news"], boardtest::Msg(session, "N_1_32_2"));
}

TEST(MetroGameNews, OneBuildingHasFiveHeadlinesAndThenEverRarerLateOnes) {
    GameSession session;
    session.Frames(1);
    session.PrefsSetInt("Boost_1", 40);
    session.PrefsSetInt("Boost_4", 40);
    const Cells board = FromRows({{{4, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 16}}});
    boardtest::StartBoard(session, 0, 2, board);
    const std::string late4 = boardtest::Msg(session, "N_1_8_4");
    const std::string late5 = boardtest::Msg(session, "N_1_8_5");
    float chance = 100;
    for (int use = 1; use <= 12; ++use) {
        SCOPED_TRACE(use);
        // Booster 4 doubles the 4 into an 8: always news for the 8.
        session.Tap("Canvas/SafeArea/Bottom/menuButton4");
        session.Tap("tile:0,0");
        json state = boardtest::Settle(session);
        ASSERT_EQ(GridOf(state)[0][0], 8);
        const std::string news = state["news"];
        MetroGame* game = SceneHandler::Instance()->metroGame();
        if (use <= 5) {
            EXPECT_EQ(news, boardtest::Msg(session, "N_1_8_" + std::to_string(use)));
            EXPECT_FLOAT_EQ(game->newsFeedRatioFairs[8], 100);
        } else {
            EXPECT_TRUE(news == late4 || news == late5) << news;
            chance *= 0.7f;
            EXPECT_NEAR(game->newsFeedRatioFairs[8], chance, 1e-3);
        }
        // Undo brings the 4 back for the next round; an undo makes no news.
        session.Tap("Canvas/SafeArea/Bottom/menuButton1");
        session.Tap("cell:2,2");
        state = boardtest::Settle(session);
        ASSERT_EQ(GridOf(state), board);
        EXPECT_EQ(state["news"], news);
    }
}

// However long the headline, it stays inside the news strip, clear of its edges, on at most
// two lines and at a size still read at a glance.
TEST(MetroGameNews, AHeadlineKeepsClearOfTheStripsEdges) {
    struct Case {
        const char* name;
        std::string headline;
    };
    const Case cases[] = {
        {"short", "Drums beat for the first Longhouse!"},
        {"60 characters", "Sky City lifts off; the Space Elevator is next in the queue!"},
        {"long words", "Hafenstadtverwaltungsgebäudeeinweihung: Bürgermeisterin lädt ein"},
        {"90 characters",
         "Cheers and fireworks all night long as the whole valley "
         "gathers for the great new Sun Henge"},
    };
    GameSession session;
    boardtest::StartBoard(session, 0, 0, FromRows({{{2, 0, 0, 0}}}));
    engine::Text* news = Board()->mText_Newsfeed.Get();
    ASSERT_NE(news, nullptr);
    const auto* label = dynamic_cast<engine::RectTransform*>(news->transform());
    const engine::GameObject* stripObject =
        engine::GameObject::Find("Canvas/SafeArea/Top/newsStrip");
    ASSERT_NE(stripObject, nullptr);
    const auto* strip = dynamic_cast<engine::RectTransform*>(stripObject->transform());
    const engine::Rect box = label->GetScreenRect(), edges = strip->GetScreenRect();
    EXPECT_GE(box.y - edges.y, 12) << "room below the text";
    EXPECT_GE(edges.y + edges.height - (box.y + box.height), 12) << "room above it";
    EXPECT_GE(box.x - edges.x, 12);
    EXPECT_GE(edges.x + edges.width - (box.x + box.width), 12);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        news->text = c.headline;
        const engine::TextLayout& drawn = news->layout();
        EXPECT_LE(drawn.height, label->rect().height);
        EXPECT_LE(drawn.width, label->rect().width);
        EXPECT_LE(drawn.lines.size(), 2u);
        EXPECT_GE(news->drawnFontSize(), 24);
        ASSERT_FALSE(drawn.lines.empty());
        ASSERT_FALSE(drawn.lines.back().glyphs.empty());
        EXPECT_EQ(drawn.lines.back().glyphs.back().cluster, c.headline.size() - 1)
            << "nothing cut off";
    }
}
