// Nothing under a full-screen ad takes input: the arrow keys leave the board alone while the
// interstitial that opens a game covers it, the back key closes the ad and nothing behind
// it, and once the ad is gone the same keys play again.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BoardTest.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "harness/Flow.h"
#include "harness/GameSession.h"

using boardtest::Cells;
using engine::Input;
using nlohmann::json;

namespace {

// Every key moves this board: the 2 and the 4 have room on all four sides.
const Cells kOpenBoard = boardtest::FromRows({{
    {0, 0, 0, 0},
    {0, 2, 0, 0},
    {0, 0, 4, 0},
    {0, 0, 0, 0},
}});

const char* const kArrows[] = {"up", "down", "left", "right"};

// A game started on kOpenBoard with its opening interstitial still on screen.
json StartUnderAd(GameSession& session) {
    boardtest::StartBoard(session, 0, 0, kOpenBoard, /*closeAd=*/false);
    EXPECT_TRUE(flow::RunUntil(
        session, [&] { return !session.State()["ad"].is_null(); }, 120))
        << "a game start shows an interstitial";
    return session.State();
}

// Counts the presses a component sees of every arrow key and the back key.
class KeyProbe : public engine::Component {
public:
    int seen = 0;
    void Update() override {
        for (engine::Key k : {engine::Key::Up, engine::Key::Down, engine::Key::Left,
                              engine::Key::Right, engine::Key::Escape})
            seen += Input::GetKeyDown(k) + Input::GetKey(k) + Input::GetKeyUp(k);
    }
};

}  // namespace

TEST(InputUnderAds, ArrowKeysUnderTheStartInterstitialLeaveTheBoardAlone) {
    GameSession session;
    const json covered = StartUnderAd(session);
    ASSERT_EQ(covered["ad"]["format"], "interstitial");
    ASSERT_EQ(boardtest::GridOf(covered), kOpenBoard);

    for (const char* key : kArrows) {
        SCOPED_TRACE(key);
        const json after = boardtest::KeyTurn(session, key);
        EXPECT_EQ(boardtest::GridOf(after), kOpenBoard) << "the board moved under the ad";
        EXPECT_EQ(after["score"], covered["score"]);
        EXPECT_EQ(after["popups"], json::array());
        EXPECT_FALSE(after["ad"].is_null()) << "an arrow key closed the ad";
    }
    session.Wait(1);
    EXPECT_EQ(boardtest::GridOf(session.State()), kOpenBoard) << "a key left over moved it later";

    ASSERT_TRUE(flow::CloseAd(session));
    for (const char* key : kArrows) {
        SCOPED_TRACE(key);
        const Cells before = boardtest::GridOf(session.State());
        EXPECT_NE(boardtest::GridOf(boardtest::KeyTurn(session, key)), before)
            << "with the ad closed the key plays";
    }
}

TEST(InputUnderAds, TheBackKeyClosesTheAdAndNothingBehindIt) {
    GameSession session;
    StartUnderAd(session);

    session.Key("back");
    json state = session.State();
    EXPECT_TRUE(state["ad"].is_null()) << "the back key closes a full-screen ad";
    EXPECT_EQ(state["popups"], json::array()) << "the same press also reached the board";
    session.Frames(2);
    EXPECT_EQ(session.State()["popups"], json::array());

    session.Key("back");
    EXPECT_EQ(session.State()["popups"], json::array({"Pause"}))
        << "with the ad gone the back key pauses";
}

// The rule lives in the input module, so every screen that covers the game gets it: keys are
// held from the game from an overlay's start to the end of the frame it ends in, while the
// overlay still reads its own.
TEST(InputUnderAds, AnOverlayHoldsEveryKeyFromTheGameUntilTheFrameAfterItEnds) {
    GameSession session;
    session.Frames(1);
    auto* probe = engine::GameObject::Create("Probe")->AddComponent<KeyProbe>();
    const int first = 0, second = 0;

    struct Step {
        std::string what;
        std::vector<const int*> begin, end;
        bool holds;        // whether an overlay holds input after the step's changes
        bool gameSeesKey;  // whether the game reads a key pressed in the frames after them
    };
    const Step steps[] = {
        {"no overlay", {}, {}, false, true},
        {"one overlay", {&first}, {}, true, false},
        {"a second one on top", {&second}, {}, true, false},
        {"the same owner again", {&first}, {}, true, false},
        {"the lower one ends", {}, {&first}, true, false},
        {"an end of an owner that never began", {}, {&first}, true, false},
        {"the last one ends", {}, {&second}, false, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        for (const int* owner : step.begin) Input::BeginOverlay(owner);
        for (const int* owner : step.end) Input::EndOverlay(owner);
        EXPECT_EQ(Input::OverlayHoldsInput(), step.holds);
        session.Frames(1);
        for (const char* key : {"up", "down", "left", "right", "back"}) {
            probe->seen = 0;
            session.Key(key);
            EXPECT_EQ(probe->seen > 0, step.gameSeesKey) << key;
        }
    }
}

TEST(InputUnderAds, TheFrameAnOverlayEndsInStillHoldsItsKeyFromTheGame) {
    GameSession session;
    session.Frames(1);
    auto* probe = engine::GameObject::Create("Probe")->AddComponent<KeyProbe>();
    const int owner = 0;
    Input::BeginOverlay(&owner);
    session.Frames(1);

    // The overlay reads the press and ends in the middle of the frame.
    Input::SetKey(engine::Key::Escape, true);
    Input::Latch();
    EXPECT_TRUE(Input::GetOverlayKeyDown(engine::Key::Escape));
    Input::EndOverlay(&owner);
    EXPECT_FALSE(Input::OverlayHoldsInput());
    EXPECT_FALSE(Input::GetKeyDown(engine::Key::Escape)) << "the closing key reached the game";
    Input::SetKey(engine::Key::Escape, false);

    probe->seen = 0;
    session.Key("back");
    EXPECT_GT(probe->seen, 0) << "the next frame reads keys again";
}
