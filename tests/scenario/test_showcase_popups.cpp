// The showcase popups in the whole game: the screenshot popup over a running, a cleared and a
// lost game (what it hides, what it gives back, what it leads to), its capture and share in a
// run that draws nothing, and the gallery's description of a building.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "BoardTest.h"
#include "app/UIManager.h"
#include "engine/sdk/Share.h"
#include "harness/Flow.h"
#include "harness/GameSession.h"

using boardtest::Cells;
using boardtest::FromRows;
using boardtest::kOneFromGoal;
using boardtest::kStuck;
using flow::Popups;
using nlohmann::json;

namespace {

// A running game for the popup to cover: two unequal buildings that do not touch, with the 2 at
// 0,0, where the tests look for its number.
const Cells kTwoBuildings = FromRows({{{2, 0, 0, 0}, {0, 4, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}});

bool Active(GameSession& session, const std::string& path) { return session.Find(path).active; }

// Goes through the button in the game's bottom bar, so a board must be open and its interface
// visible. The extra frame lets the popup run once before it is examined.
void OpenScreenShot(GameSession& session) {
    session.Tap("Canvas/SafeArea/Bottom/ScreenShot_button");
    session.Frames(1);
}

TEST(ScreenShotPopup, HidesTheInterfaceAndTheNumbersAndKeepsThePlayersNumberChoice) {
    // Both settings are tried, each in a new session. The preference is written before the board
    // starts, so the tiles are already there with the player's choice when the popup opens.
    for (const bool hidden : {false, true}) {
        GameSession session;
        session.PrefsSetText("HideNumber", hidden ? "true" : "false");
        boardtest::StartBoard(session, 0, 0, kTwoBuildings);
        const std::string number = "tile:0,0/metro-2/number";
        ASSERT_EQ(Active(session, number), !hidden);

        OpenScreenShot(session);
        ASSERT_EQ(Popups(session), json({"ScreenShot"}));
        // The popup must hide the whole interface while its own shutter stays active, so it cannot
        // be a child of the canvas it switches off.
        EXPECT_FALSE(session.Find("Canvas").active);
        EXPECT_FALSE(Active(session, number));
        EXPECT_TRUE(Active(session, "popup:ScreenShot/CaptureSpace/btn_shutter"));
        EXPECT_EQ(session.Find("popup:ScreenShot/Top/Name").text, flow::Msg(session, "screenshot"));
        EXPECT_FALSE(Active(session, "popup:ScreenShot/Result"));

        session.Tap("popup:ScreenShot/CaptureSpace/btn_close");
        EXPECT_EQ(Popups(session), json::array()) << "a running game reopens nothing";
        EXPECT_TRUE(session.Find("Canvas").active);
        // With numbers hidden beforehand they must stay hidden. A popup that simply showed them
        // all on closing would pass the first round and fail this one.
        EXPECT_EQ(Active(session, number), !hidden) << (hidden ? "hidden" : "shown");
    }
}

// Goes through a won and a lost game. The screenshot popup takes the result's place in the list
// instead of lying on top of it, so closing it has to open the right result again.
TEST(ScreenShotPopup, ClosingAfterTheEndReopensTheResult) {
    GameSession session;
    boardtest::StartBoard(session, 0, 0, kOneFromGoal);
    ASSERT_EQ(boardtest::KeyTurn(session, "up")["gameState"], "clear");
    ASSERT_TRUE(flow::RunUntil(
        session, [&] { return UIManager::Instance()->CheckCurrentPopUpFocus(UIManager::ZoomIn); }));
    session.Wait(1);
    session.Tap("popup:ZoomIn/Scroll View/close_button");
    ASSERT_EQ(Popups(session), json({"Victory"}));
    session.Tap("popup:Victory/screenshot");
    ASSERT_EQ(Popups(session), json({"ScreenShot"}));
    session.Tap("popup:ScreenShot/CaptureSpace/btn_close");
    EXPECT_EQ(Popups(session), json({"Victory"}));
    // The popup list alone would not show a lost dimming, so the fade's alpha is compared as well.
    EXPECT_FLOAT_EQ(UIManager::Instance()->imgFade->color.a, UIManager::kFadeAlpha)
        << "the result dims as it did before the screenshot";

    GameSession lost;
    boardtest::StartBoard(lost, 0, 0, kStuck);
    ASSERT_EQ(boardtest::KeyTurn(lost, "up")["gameState"], "warning");
    lost.Tap("popup:Warning/giveup/button");
    ASSERT_EQ(Popups(lost), json({"GameOver"}));
    lost.Tap("popup:GameOver/screenshot");
    ASSERT_EQ(Popups(lost), json({"ScreenShot"}));
    lost.Tap("popup:ScreenShot/CaptureSpace/btn_close");
    EXPECT_EQ(Popups(lost), json({"GameOver"}));
    EXPECT_FLOAT_EQ(UIManager::Instance()->imgFade->color.a, UIManager::kFadeAlpha);
}

// The driver's touches reach the popup: a pinch, then a pan; the next opening keeps both.
TEST(ScreenShotPopup, FingersFromTheDriverPinchAndPanTheZoomCamera) {
    GameSession session;
    boardtest::StartBoard(session, 0, 0, kTwoBuildings);
    OpenScreenShot(session);
    const json before = session.State()["showcase"]["screenShot"];
    session.Touches({{400, 900}, {600, 900}});
    // The fingers move from 200 to 260 px apart. The 60 px gained take 30 off the camera's size,
    // half a unit for each pixel, and a smaller size means a closer view.
    session.Touches({{380, 900}, {640, 900}});
    // An empty list lifts all fingers. Without it the single touch below would continue the pinch
    // instead of starting a pan.
    session.Touches({});
    json view = session.State()["showcase"]["screenShot"];
    EXPECT_FLOAT_EQ(view["size"].get<float>(), before["size"].get<float>() - 30);

    session.Touches({{500, 900}});
    session.Touches({{520, 900}});
    session.Touches({});
    view = session.State()["showcase"]["screenShot"];
    EXPECT_NE(view["position"], before["position"]);

    session.Tap("popup:ScreenShot/CaptureSpace/btn_close");
    OpenScreenShot(session);
    // Compared with the view after the pan, not with the first one: this popup keeps its camera
    // between openings, unlike the description popup below.
    EXPECT_EQ(session.State()["showcase"]["screenShot"]["position"], view["position"]);
}

// Headless runs draw nothing: a capture hides the controls for its frame, ends without a
// picture, and leaves nothing to share.
TEST(ScreenShotPopup, ACaptureWithoutAPictureGivesTheControlsBack) {
    GameSession session;
    boardtest::StartBoard(session, 0, 0, kTwoBuildings);
    OpenScreenShot(session);
    session.Tap("popup:ScreenShot/CaptureSpace/btn_shutter");
    // One frame is enough for the whole capture, so the controls are back and the attempt is
    // counted even though there is no picture.
    session.Frames(1);
    const json capture = session.State()["capture"];
    EXPECT_EQ(capture["taken"], 1);
    EXPECT_EQ(capture["picture"], false);
    EXPECT_EQ(capture["capturing"], false);
    EXPECT_TRUE(Active(session, "popup:ScreenShot/CaptureSpace"));
    EXPECT_FALSE(Active(session, "popup:ScreenShot/Result"));
}

TEST(DescriptionPopup, GoalBuildingsHaveAVoiceAndOthersDoNot) {
    struct Case {
        int stage, value;
        bool voice;
    };
    // A building has a voice only if it is the goal of some level of its stage, where the goal is
    // 64 << (stage + 2 * level). Stage 2 has 1024 at level 1, but 512 would need a shift of 3,
    // which no level gives it. Stage 7 starts at 8192, so 1024 has none there.
    const Case cases[] = {
        {2, 1024, true}, {2, 512, false}, {0, 64, true}, {6, 65536, true}, {7, 1024, false}};
    GameSession session;
    ASSERT_TRUE(flow::EnterLobby(session));
    for (const Case& c : cases) {
        ASSERT_EQ(
            session.Command("describe " + std::to_string(c.stage) + " " + std::to_string(c.value)),
            json({{"ok", true}}));
        session.Frames(1);
        const json view = session.State()["showcase"]["description"];
        EXPECT_EQ(view["voice"], c.voice) << c.stage << " " << c.value;
        // Each description is closed before the next case, so the voice read there belongs to a
        // new opening.
        session.Tap("popup:Description/window_frame/close_button");
        ASSERT_EQ(Popups(session), json::array());
    }
}

TEST(DescriptionPopup, ShowsTheBuildingNamedAndNarratesItOnTheDescriptionChannel) {
    GameSession session;
    ASSERT_TRUE(flow::EnterLobby(session));
    session.Command("describe 2 1024");
    session.Frames(1);
    EXPECT_EQ(session.Find("popup:Description/window_frame/frame_bottom/name").text,
              flow::Msg(session, "3_1024"));
    EXPECT_FALSE(Active(session, "popup:Description/window_frame/photo_frame/voice/note"))
        << "the narration is in the player's language";
    session.Command("sounds");
    session.Tap("popup:Description/window_frame/photo_frame/voice");
    const json played = session.Command("sounds")["played"];
    // back() needs at least one entry, so an empty list has to end the test here.
    ASSERT_FALSE(played.empty());
    // The last sound is the one compared, as the tap may have played others first. Its name is the
    // building's message key with vo_ in front.
    EXPECT_EQ(played.back(), json({{"kind", "voice"}, {"name", "vo_3_1024"}}));
}

// A turn, a zoom and a pan are forgotten at the next opening.
TEST(DescriptionPopup, ReopeningPutsTheCameraBackAndTheBuildingStraight) {
    GameSession session;
    ASSERT_TRUE(flow::EnterLobby(session));
    session.Command("describe 1 256");
    session.Frames(1);
    const json first = session.State()["showcase"]["description"];
    // One finger drags 80 px to the left, which turns the building. A second one then joins: the
    // gap grows from 100 to 140 px for the zoom, while the midpoint moves from 510 to 550 for the
    // pan.
    session.Press(540, 1200);
    session.Move(500, 1200);
    session.Move(460, 1200);
    session.Touches({{460, 1200}, {560, 1200}});
    session.Touches({{480, 1200}, {620, 1200}});
    // Both the touches and the press are ended, so that no gesture is left running when the popup
    // is closed and opened again.
    session.Touches({});
    session.Release(480, 1200);
    const json moved = session.State()["showcase"]["description"];
    EXPECT_NE(moved["turn"], first["turn"]);
    EXPECT_NE(moved["position"], first["position"]);
    EXPECT_LT(moved["size"].get<float>(), first["size"].get<float>());

    session.Tap("popup:Description/window_frame/close_button");
    session.Command("describe 1 256");
    session.Frames(1);
    const json again = session.State()["showcase"]["description"];
    // Compared for exact equality: the view has to be set back to its starting values, not moved
    // back by the gestures' amounts, which could leave rounding errors.
    EXPECT_EQ(again["position"], first["position"]);
    EXPECT_EQ(again["size"], first["size"]);
    EXPECT_EQ(again["turn"], first["turn"]);
}

TEST(DescriptionPopup, ElsewhereThanEnglishTheVoiceButtonSaysItIsEnglish) {
    GameSession::Options options;
    // The language is an option of the session, so it is in force before the lobby and the popup
    // are built.
    options.lang = "German";
    GameSession session(options);
    ASSERT_TRUE(flow::EnterLobby(session));
    session.Command("describe 0 64");
    session.Frames(1);
    // The counterpart of the check in the default language, where the same note must be inactive.
    EXPECT_TRUE(Active(session, "popup:Description/window_frame/photo_frame/voice/note"));
    EXPECT_EQ(session.Find("popup:Description/window_frame/photo_frame/voice/note/Text").text,
              flow::Msg(session, "VoiceEnglishOnly"));
}

}  // namespace
