// The board's life around the moves: the continue data written every turn and resumed (also
// after the process is killed), stored boards that cannot be read, the level clear and the
// end test before it, the camera's fit to the screen, the merge present and the app's pause.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../unit/ScratchDir.h"
#include "BoardTest.h"
#include "app/SceneHandler.h"
#include "board/MetroGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/driver/Driver.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "harness/HeadlessProcess.h"
#include "services/AdmobManager.h"

using boardtest::Cells;
using boardtest::FromRows;
using boardtest::GridOf;
using nlohmann::json;

namespace {

// Each tile stands alone in its row and column, so the first slide in any direction merges
// nothing: "down" leaves 2, 4, 8, 16 side by side in the last row.
const Cells kStarted = FromRows({{{2, 0, 0, 0}, {0, 4, 0, 0}, {0, 0, 8, 0}, {0, 0, 0, 16}}});

// No answer from the program reads as JSON null, and an answer that is not JSON as a discarded
// value; neither throws here, so callers have to compare what they get.
json AskJson(HeadlessProcess& game, const std::string& line) {
    return json::parse(game.Ask(line).value_or("null"), nullptr, false);
}

// Runs the program's frames until its board waits for input.
json SettleProgram(HeadlessProcess& game) {
    json state = AskJson(game, "state");
    // After 900 frames the last state is returned even if the board is still moving, so a caller
    // that needs a settled board must check gameState itself.
    for (int i = 0; i < 900; ++i) {
        // A state without a "loading" entry counts as still loading.
        if (state.value("loading", true) == false && !boardtest::Transient(state)) break;
        AskJson(game, "frames 1");
        state = AskJson(game, "state");
    }
    return state;
}

// An object without a text reads as an empty string. Hidden objects can be read too: the present
// test compares the counter's text while its parent is inactive.
std::string TextAt(GameSession& session, const char* path) {
    return session.Find(path).text.value_or("");
}

MetroGame* Board() { return SceneHandler::Instance()->metroGame(); }

// A path that is missing or has no RectTransform gives an all-zero rectangle and no failure, so a
// limit taken from it would be 0.
engine::Rect PanelRect(const char* path) {
    engine::GameObject* panel = engine::GameObject::Find(path);
    const auto* rect = panel ? dynamic_cast<engine::RectTransform*>(panel->transform()) : nullptr;
    return rect ? rect->GetScreenRect() : engine::Rect{};
}

// The screen rectangle of the box around an object's mesh, as the camera shows it.
engine::Rect OnScreen(engine::Camera* camera, const std::string& path) {
    // Callers pass driver names such as "tile:0,1/metro-512" as well as plain scene paths, hence
    // the driver's Resolve where PanelRect uses GameObject::Find.
    engine::GameObject* obj = engine::Driver::Resolve(path).object;
    const auto* renderer = obj ? obj->GetComponent<engine::MeshRenderer>() : nullptr;
    // ADD_FAILURE marks the test as failed without ending it, so the remaining cells and stages
    // are still measured; the empty rectangle only lets the caller go on.
    if (!renderer || !renderer->sharedMesh()) {
        ADD_FAILURE() << "no mesh at " << path;
        return {};
    }
    const engine::Mesh& mesh = *renderer->sharedMesh();
    const engine::Matrix4x4 m = obj->transform()->localToWorldMatrix();
    // The limits start inside out, so the first projected corner replaces all four of them.
    engine::Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    // The three bits of c pick one corner of the box: c = 5 is binary 101 and takes the largest x,
    // the smallest y and the largest z. The corners are enough, because no inner point of a box
    // can project outside them.
    for (int c = 0; c < 8; ++c) {
        const engine::Vector3 p = camera->WorldToScreenPoint(
            m.MultiplyPoint({c & 1 ? mesh.boundsMax.x : mesh.boundsMin.x,
                             c & 2 ? mesh.boundsMax.y : mesh.boundsMin.y,
                             c & 4 ? mesh.boundsMax.z : mesh.boundsMin.z}));
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // The y of the result is the lower edge and y + height the upper one, as in the panel
    // rectangles it is compared with.
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace

TEST(MetroGameSetup, EveryTurnStoresTheBoardAndAResumedGameShowsItAgain) {
    GameSession session;
    session.Frames(1);
    session.PrefsSetInt("Boost_1", 9);
    // The first "down" merges the pairs of columns 0 to 2 for 4 + 8 + 16 = 28 points and leaves 4,
    // 8, 16, 16 in the last row; "right" then joins the two 16s for 32 more, wherever the new tile
    // has landed.
    const Cells pairs = FromRows({{{2, 0, 0, 0}, {2, 4, 0, 0}, {0, 4, 8, 0}, {0, 0, 8, 16}}});
    boardtest::StartBoard(session, 2, 1, pairs);
    // Loading alone must already store the board, before any move is made.
    EXPECT_EQ(session.PrefsGet("ContinueData").text, boardtest::ContinueText(pairs));
    json state;
    // The stored text is compared after every turn and not just at the end, since a player may
    // leave between any two turns.
    for (const char* key : {"down", "right", "up", "left", "down"}) {
        state = boardtest::KeyTurn(session, key);
        EXPECT_EQ(session.PrefsGet("ContinueData").text, boardtest::ContinueText(GridOf(state)))
            << key;
    }
    const Cells board = GridOf(state);
    const int score = state["score"].get<int>();
    // With a score of 0 the comparison after the restart would also pass for a game that had lost
    // its score.
    EXPECT_GT(score, 0);
    EXPECT_EQ(session.PrefsGet("ContinueStage").number, 2);
    EXPECT_EQ(session.PrefsGet("ContinueLevel").number, 1);

    session.Restart();
    session.Frames(1);
    // The lobby resumes the stored stage and level.
    const int stage = static_cast<int>(session.PrefsGet("ContinueStage").number);
    const int level = static_cast<int>(session.PrefsGet("ContinueLevel").number);
    // No board is handed over this time, so the cells can only come from the stored ContinueData.
    state = boardtest::StartBoard(session, stage, level);
    EXPECT_EQ(GridOf(state), board);
    EXPECT_EQ(state["score"], score);
    EXPECT_EQ(state["stage"], 2);
    EXPECT_EQ(state["level"], 1);
    // The goals in these tests fit 64 << (stage + 2 * level): here 64 << 4 = 1024, and 64 << 3 =
    // 512 for stage 3, level 0.
    EXPECT_EQ(state["goal"], 1024);
    // Nine undos are in stock, so the "End" after the tap below is due to the empty history and
    // not to an empty stock.
    EXPECT_EQ(state["boosts"][0], 9);
    session.Tap("Canvas/SafeArea/Bottom/menuButton1");
    EXPECT_EQ(session.State()["selectedBoost"], "End") << "the undo history is not resumed";
}

TEST(MetroGameSetup, AGameKilledMidwayComesBackAsItWas) {
    ScratchDir data;
    ASSERT_FALSE(data.Path().empty());
    json before;
    {
        // The inner block ends this program before the second one opens the same data directory,
        // so the two never use it together.
        HeadlessProcess game({"--data-dir", data.Path().string(), "--seed", "7"});
        ASSERT_TRUE(game.Started()) << HeadlessProcess::Binary();
        AskJson(game, "frames 1");
        ASSERT_EQ(AskJson(game, "start 3 0"), json({{"ok", true}}));
        before = SettleProgram(game);
        ASSERT_EQ(before["gameState"], "waitingForInput") << before.dump();
        // An advertisement may be showing after the start; it is closed before the first key is
        // sent.
        if (!before["ad"].is_null()) AskJson(game, "tap ad:close");
        for (const char* key : {"key down", "key right", "key down", "key left", "key up"}) {
            AskJson(game, key);
            // Settling after each key keeps the next one from arriving during a slide, and leaves
            // in "before" the state that the last turn should have stored.
            before = SettleProgram(game);
        }
        ASSERT_EQ(before["gameState"], "waitingForInput");
        // SIGKILL cannot be caught, so no code runs on the way out: whatever is resumed below must
        // have been written while the game was still being played.
        game.Kill(SIGKILL);
    }
    // The seed differs from the first run's, so an equal grid cannot come from drawing the same
    // random tiles again.
    HeadlessProcess again({"--data-dir", data.Path().string(), "--seed", "8"});
    ASSERT_TRUE(again.Started());
    AskJson(again, "frames 1");
    const json stage = AskJson(again, "prefs get ContinueStage");
    const json level = AskJson(again, "prefs get ContinueLevel");
    ASSERT_EQ(AskJson(again, "start " + std::to_string(stage["int"].get<int>()) + " " +
                                 std::to_string(level["int"].get<int>())),
              json({{"ok", true}}));
    const json after = SettleProgram(again);
    EXPECT_EQ(after["grid"], before["grid"]);
    EXPECT_EQ(after["score"], before["score"]);
    EXPECT_EQ(after["stage"], 3);
    EXPECT_EQ(after["level"], 0);
    EXPECT_EQ(after["goal"], 512);
}

TEST(MetroGameSetup, AStoredBoardKeepsWhatCanBeReadOfIt) {
    struct Case {
        const char* stored;
        std::optional<Cells> board;  // none: a new game of two tiles
    };
    // Entries run down the columns, so entry 4 * x + y is cell (x, y): the 4 at entry 13 lands in
    // column 3, row 1. An entry that is empty, not a number, negative, too large for an int or not
    // a power of two leaves its cell empty without shifting the others. Missing entries count as
    // empty cells, and those after the sixteenth are ignored. If no tile is left, a new game
    // starts.
    const Case cases[] = {
        {"2,0,0,0,0,0,0,0,0,0,0,0,0,4,0,0",
         FromRows({{{2, 0, 0, 0}, {0, 0, 0, 4}, {0, 0, 0, 0}, {0, 0, 0, 0}}})},
        {"2,0,8", FromRows({{{2, 0, 0, 0}, {0, 0, 0, 0}, {8, 0, 0, 0}, {0, 0, 0, 0}}})},
        {"2,x,3,-4,99999999999,16,,0,0,0,0,0,0,0,0,32",
         FromRows({{{2, 0, 0, 0}, {0, 16, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 32}}})},
        {"8,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,4,4,4",
         FromRows({{{8, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}})},
        {"not a board", std::nullopt},
        {",,,", std::nullopt},
        {"0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        GameSession session;
        session.Frames(1);
        session.PrefsSetText("ContinueData", c.stored);
        const json state = boardtest::StartBoard(session, 0, 1);
        if (c.board)
            EXPECT_EQ(GridOf(state), *c.board);
        else
            EXPECT_EQ(boardtest::Tiles(GridOf(state)), 2) << "a new game";
        // This holds for the new games too: the unreadable text is replaced by the board now in
        // play.
        EXPECT_EQ(session.PrefsGet("ContinueData").text, boardtest::ContinueText(GridOf(state)))
            << "written back as read";
    }
}

TEST(MetroGameSetup, AStoredBoardWhoseDigestFailsStartsANewGame) {
    GameSession session;
    session.Frames(1);
    // PlainSetText stores the text without a matching digest, unlike the PrefsSetText of the test
    // above. The text itself is well formed and holds four tiles, so finding two shows that it was
    // rejected for its digest.
    session.PlainSetText("ContinueData", boardtest::ContinueText(kStarted));
    const json state = boardtest::StartBoard(session, 0, 0);
    EXPECT_EQ(boardtest::Tiles(GridOf(state)), 2);
}

TEST(MetroGameSetup, TheGoalBuiltByAMergeClearsTheLevelInThatVeryTurn) {
    GameSession session;
    // The goal of stage 0, level 0 is 64. "up" joins the two 32s of column 0 into a 64 at the top,
    // so the very first turn reaches it.
    const Cells board = FromRows({{{0, 0, 0, 0}, {32, 0, 0, 0}, {32, 0, 0, 0}, {0, 0, 0, 0}}});
    const json started = boardtest::StartBoard(session, 0, 0, board);
    const json state = boardtest::KeyTurn(session, "up");
    EXPECT_EQ(state["gameState"], "clear");
    EXPECT_TRUE(boardtest::PlusOneSpawn(
        FromRows({{{64, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}}), GridOf(state)))
        << "the new tile of the clearing move is on the board";
    EXPECT_EQ(state["news"], started["news"]) << "the goal makes no headline";
    EXPECT_FALSE(session.PrefsGet("ContinueData").exists);
    // The entries run by stage, three levels to each. The cleared level now holds 2, while the
    // next level of the stage (entry 1) and the first level of the next stage (entry 3) hold 1.
    EXPECT_EQ(session.PrefsGet("STAGE_CLEAR_DATA").text,
              "2,1,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
    EXPECT_FALSE(session.Find("Canvas").active) << "the production hides the interface";
    MetroGame* game = Board();
    ASSERT_NE(game, nullptr);
    // The production is filmed by a camera of its own while the main one is switched off, so the
    // two must change over together.
    EXPECT_TRUE(game->productionZoomCamera->enabled());
    EXPECT_FALSE(game->mainCamera->enabled());
    EXPECT_FLOAT_EQ(game->posX, 0);
    EXPECT_FLOAT_EQ(game->posZ, 0);

    // Sent to the background mid-production, the cleared board is no game to resume.
    engine::World::ApplicationPause(true);
    session.Frames(1);
    EXPECT_EQ(session.State()["gameState"], "clear");
    EXPECT_FALSE(session.PrefsGet("ContinueData").exists);
}

TEST(MetroGameSetup, AFullBoardWithoutMovesIsLostEvenWhenItHoldsTheGoal) {
    GameSession session;
    // All cells are taken and no two neighbours are equal, so no key can move anything. The 64 was
    // loaded and not built by a merge in this game, and so does not clear the level.
    const Cells board = FromRows({{{2, 4, 8, 16}, {4, 8, 16, 32}, {2, 4, 8, 64}, {4, 8, 16, 32}}});
    boardtest::StartBoard(session, 0, 0, board);
    const json state = boardtest::KeyTurn(session, "up");
    EXPECT_EQ(state["gameState"], "warning");
    // Level 0 keeps its 1 and nothing after it opens: the same 64 counts for nothing here.
    EXPECT_EQ(session.PrefsGet("STAGE_CLEAR_DATA").text,
              "1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
}

// The size that fits the board to the screen's shape; the first stage's city fits between
// the panels at that size on the phone shapes, while on the others the camera draws back.
TEST(MetroGameSetup, TheCameraFitsTheBoardToTheScreen) {
    struct Case {
        int width, height;
        float size;
        bool roomAtThatSize;
    };
    // The sizes do not simply grow as the screen gets narrower: one pixel less than 9:16 drops
    // from 111 to 100, while 9:18 needs 121. The pair 1080 and 1079 pins down the edge between two
    // of the shapes.
    const Case cases[] = {
        {1080, 1920, 111, true},   // 9:16
        {1440, 1920, 111, false},  // wider: the panels grow with the width
        {1079, 1920, 100, false},  // a hair narrower
        {1080, 2160, 121, true},   // 9:18
        {1080, 2340, 134, true},   // 9:19.5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // CameraSizeFor depends on the screen alone; the size read from the camera below also
        // allows for the panels and the city, and may therefore be larger but not smaller.
        EXPECT_FLOAT_EQ(MetroGame::CameraSizeFor(c.width, c.height), c.size);
        GameSession::Options options;
        options.screenWidth = c.width;
        options.screenHeight = c.height;
        GameSession session(options);
        boardtest::StartBoard(session, 0, 0, kStarted);
        MetroGame* game = Board();
        ASSERT_NE(game, nullptr);
        const float size = game->mainCamera->orthographicSize;
        if (c.roomAtThatSize)
            EXPECT_FLOAT_EQ(size, c.size);
        else
            EXPECT_GT(size, c.size);
        // The effect and interface cameras must follow every change of the main camera's size, or
        // what they draw would no longer line up with the board.
        EXPECT_FLOAT_EQ(game->Camera_Effect->orthographicSize, size);
        EXPECT_FLOAT_EQ(game->Camera_UI->orthographicSize, size);
    }
}

// Each stage's tallest building (its Master goal) on the far corner of a crowded board, at
// both phone shapes: no roof reaches under the upper panel, every number stands between the
// panels at a readable size, and the front of the ground stays above the lower panel.
TEST(MetroGameSetup, EachStageIsFramedBetweenThePanels) {
    struct Shape {
        const char* name;
        int width, height;
    };
    const Shape shapes[] = {{"9:16", 1080, 1920}, {"9:19.5", 1080, 2340}};
    for (const Shape& shape : shapes)
        for (int stage = 0; stage < 7; ++stage) {
            SCOPED_TRACE(std::string(shape.name) + ", stage " + std::to_string(stage));
            GameSession::Options options;
            options.screenWidth = shape.width;
            options.screenHeight = shape.height;
            // The screen size is fixed when the session is made, so each shape needs a new one.
            GameSession session(options);
            // From 1024 on stage 0 to 65536 on stage 6.
            const int goal = 1024 << stage;
            Cells crowded{};
            // Each step along x or y halves the value, so neighbours always differ. On stage 0 the
            // board runs from 1024 at cell (0, 0) to 1024 >> 6 = 16 at cell (3, 3), and no cell is
            // ever empty.
            for (int x = 0; x < 4; ++x)
                for (int y = 0; y < 4; ++y) crowded[x][y] = goal >> (x + y);
            boardtest::StartBoard(session, stage, 2, crowded);
            engine::Camera* camera = Board()->mainCamera.Get();
            // The banner pushes the top bar down; the board stays where it is.
            const float size = camera->orthographicSize;
            const engine::Vector3 at = camera->transform()->position();
            AdmobManager::Instance()->ShowBannerAD();
            session.Wait(1);  // and the buildings have grown to their full size
            EXPECT_EQ(camera->orthographicSize, size);
            EXPECT_EQ(camera->transform()->position(), at);
            // The free space lies between the upper panel's lower edge, its y, and the lower
            // panel's upper edge, its y + height.
            const float upper = PanelRect("Canvas/SafeArea/Top").y;
            const engine::Rect lowerRect = PanelRect("Canvas/SafeArea/Bottom");
            const float lower = lowerRect.y + lowerRect.height;
            for (int x = 0; x < 4; ++x)
                for (int y = 0; y < 4; ++y) {
                    SCOPED_TRACE("cell " + std::to_string(x) + "," + std::to_string(y));
                    const std::string model = "tile:" + std::to_string(x) + "," +
                                              std::to_string(y) + "/metro-" +
                                              std::to_string(crowded[x][y]);
                    const engine::Rect building = OnScreen(camera, model);
                    EXPECT_LE(building.y + building.height, upper) << "the roof";
                    const engine::Rect number = OnScreen(camera, model + "/number");
                    EXPECT_LE(number.y + number.height, upper);
                    EXPECT_GE(number.y, lower);
                    EXPECT_GE(number.height, 32) << "a readable number";
                    EXPECT_GE(number.x, 0);
                    EXPECT_LE(number.x + number.width, static_cast<float>(shape.width));
                }
            // Stage 6 stands on a ground object of its own; the hidden one would not show what the
            // player sees.
            const engine::Rect ground =
                OnScreen(camera, stage == 6 ? "Board/world box01" : "Board/world box02");
            EXPECT_GE(ground.y, lower) << "the front of the ground";
        }
}

TEST(MetroGameSetup, PausingDuringASlideKeepsTheTurn) {
    GameSession session;
    boardtest::StartBoard(session, 0, 0, kStarted);
    // Key does not wait for the board as KeyTurn does, so the tap on the pause button arrives
    // while the tiles are still sliding.
    session.Key("down");
    session.Tap("Canvas/SafeArea/Bottom/Pause_button");
    const json state = boardtest::Settle(session);
    EXPECT_TRUE(boardtest::PlusOneSpawn(
        FromRows({{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {2, 4, 8, 16}}}), GridOf(state)));
    EXPECT_EQ(state["gameState"], "waitingForInput");
}

TEST(MetroGameSetup, ComingBackAfterTwentyMinutesShowsAnAdvertisement) {
    struct Case {
        const char* away;
        bool ad;
    };
    // The limit is inclusive: exactly twenty minutes away is enough.
    const Case cases[] = {{"+19m", false}, {"+20m", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away);
        GameSession session;
        boardtest::StartBoard(session, 0, 0, kStarted);
        session.Frames(30);  // the next advertisement loads
        // The clock is moved between the two calls, so the whole jump counts as time spent in the
        // background.
        engine::World::ApplicationPause(true);
        session.Frames(1);
        session.Clock(c.away);
        engine::World::ApplicationPause(false);
        session.Frames(1);
        EXPECT_EQ(!session.State()["ad"].is_null(), c.ad);
    }
}

TEST(MetroGameSetup, ThePresentArrivesAfterThirtyMovesWithMerges) {
    GameSession session;
    // The goal here is 65536, far beyond what some thirty merges can build, so no level clear cuts
    // the count short.
    boardtest::StartBoard(session, 6, 2, kStarted);
    const char* counter = "Canvas/SafeArea/Bottom/present_counter/bonus_count/txtCount";
    EXPECT_EQ(TextAt(session, counter), "0/30");
    const std::string keys[] = {"down", "right", "up", "left"};
    int merging = 0, score = 0;
    // Moves without a merge do not count, so the number of keys needed varies with the random
    // tiles; 400 only keeps a broken counter from looping for ever.
    for (int i = 0; i < 400 && merging < 30; ++i) {
        const json state = boardtest::KeyTurn(session, keys[i % 4]);
        ASSERT_NE(state["gameState"], "warning");
        // Only merges raise the score, so a higher score marks a merging move. A move that joins
        // two pairs still counts once.
        if (state["score"].get<int>() > score) {
            ++merging;
            score = state["score"].get<int>();
            // The thirtieth merge swaps the counter for the bike, so these checks hold only before
            // it.
            if (merging < 30) {
                EXPECT_EQ(TextAt(session, counter), std::to_string(merging) + "/30");
                EXPECT_FALSE(session.Find("Canvas/SafeArea/Bottom/present_counter/bike").active);
            }
        }
    }
    ASSERT_EQ(merging, 30);
    EXPECT_TRUE(session.Find("Canvas/SafeArea/Bottom/present_counter/bike").active);
    EXPECT_FALSE(session.Find("Canvas/SafeArea/Bottom/present_counter/bonus_count").active)
        << "the bike takes the counter's place";
    EXPECT_EQ(TextAt(session, counter), "30/30");
    // Taking the present starts the count afresh and brings the counter back in place of the bike.
    session.Tap("Canvas/SafeArea/Bottom/present_counter/bike");
    EXPECT_EQ(Board()->currentCount, 0);
    EXPECT_TRUE(session.Find("Canvas/SafeArea/Bottom/present_counter/bonus_count").active);
    EXPECT_EQ(TextAt(session, counter), "0/30");
}

TEST(MetroGameSetup, StartingAgainEmptiesTheBoardAndBeginsANewGame) {
    GameSession session;
    boardtest::StartBoard(session, 0, 0, kStarted);
    // The slide merges nothing and adds a tile, so five are on the board before it is emptied; two
    // afterwards can only be a new game.
    boardtest::KeyTurn(session, "down");
    Board()->tryAgain();
    const json state = boardtest::Settle(session);
    EXPECT_EQ(boardtest::Tiles(GridOf(state)), 2);
    EXPECT_EQ(state["score"], 0);
    EXPECT_EQ(session.PrefsGet("CURRENT_SCORE").number, 0);
    // The headline is the first one for a 2, so nothing is left of the 16 from the game before.
    EXPECT_EQ(state["news"], boardtest::Msg(session, "N_1_2_1"));
    EXPECT_EQ(session.PrefsGet("ContinueData").text, boardtest::ContinueText(GridOf(state)));
}
