// A level clear from the merge that builds the goal to the victory popup: the camera's flight
// and its circling, the zoom popup sliding in with the narration and the text scrolling along
// with it, and the close that hands over to the victory popup.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BoardTest.h"
#include "app/SceneHandler.h"
#include "app/UIManager.h"
#include "board/MetroGame.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/tween/Tween.h"
#include "harness/Flow.h"
#include "showcase/ZoomInPopUp.h"
#include "sound/SoundManager.h"

using boardtest::Cells;
using boardtest::FromRows;
using engine::Vector3;
using flow::Popups;
using nlohmann::json;

namespace {

// Frames per second of game time; the tests below turn seconds into frame counts with it.
constexpr int kFps = 60;

// Two 32s that a move up merges into the goal of stage 1 Normal on cell (0, 0), the far
// corner of the board; and two that a move down merges on (3, 3), the near corner.
const Cells kBackClear = FromRows({{{32, 0, 0, 0}, {32, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}});
// The other columns hold no equal neighbours (2,4,2,8 and 4,8,16,2 and 8,16,4,16), so the move
// down makes this one merge and nothing else.
const Cells kFrontClear =
    FromRows({{{2, 4, 8, 16}, {4, 8, 16, 2}, {2, 16, 4, 32}, {8, 2, 16, 32}}});

// Works on its own copy, so the shared boards stay as they are. Empty cells stay 0 and equal pairs
// stay equal, so the same move merges the same cells: with a factor of 1024, two 32s become two
// 32768s, which merge into 65536.
Cells Scaled(Cells cells, int factor) {
    for (auto& column : cells)
        for (int& v : column) v *= factor;
    return cells;
}

MetroGame* Board() { return SceneHandler::Instance()->metroGame(); }

// Gives null if the popup is not in the list or is of another type. A closed popup can still be
// found here, which the closing test relies on to read its text afterwards.
ZoomInPopUp* Zoom() {
    const auto& list = UIManager::Instance()->PopUpList();
    auto it = list.find(UIManager::ZoomIn);
    return it == list.end() ? nullptr : dynamic_cast<ZoomInPopUp*>(it->second.Get());
}

// The driver's answer covers what was played since the previous "sounds" command, so asking also
// empties the record. Tests ask once up front to drop earlier sounds, and a second call shows only
// new voices.
std::vector<std::string> Voices(GameSession& session) {
    std::vector<std::string> voices;
    // The answer is kept in a variable because looping over a member of a temporary would leave
    // the loop with a dangling reference.
    const json answer = session.Command("sounds");
    for (const json& p : answer["played"])
        if (p["kind"] == "voice") voices.push_back(p["name"]);
    return voices;
}

// Plays the clearing move and runs until the zoom popup has just opened.
void ClearUntilZoom(GameSession& session, const Cells& board, const std::string& key) {
    boardtest::StartBoard(session, 0, 0, board);
    session.Key(key);
    // A fatal assertion leaves only this helper, not the test that called it, so callers wrap the
    // call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(flow::RunUntil(session, [&] { return Popups(session) == json({"ZoomIn"}); }));
    ASSERT_NE(Zoom(), nullptr);
}

// Far more text than the panel shows, so the narration has something to scroll.
void LengthenDescription(ZoomInPopUp* zoom) {
    std::string text;
    // Forty sentences of forty characters make 1600 characters.
    for (int i = 0; i < 40; ++i) text += "The stones stand in a ring on the hill. ";
    zoom->txtDesc->text = text;
}

// How far the content has risen.
float Scrolled(ZoomInPopUp* zoom) { return zoom->contentRect->anchoredPosition.y; }

}  // namespace

TEST(ClearProduction, ThePopupSlidesInNarratesAndScrollsItsTextWithTheVoice) {
    GameSession session;
    ASSERT_NO_FATAL_FAILURE(ClearUntilZoom(session, kBackClear, "up"));
    ZoomInPopUp* zoom = Zoom();
    // Drops the sounds of the clear itself, so that the later checks see the narration alone.
    session.Command("sounds");
    EXPECT_EQ(session.Find("popup:ZoomIn/titlebg/title").text, boardtest::Msg(session, "1_64"));
    EXPECT_EQ(zoom->txtDesc->text, boardtest::Msg(session, "Desc_1_64"));
    // Both parts wait just outside the screen by their own height: the title one height up, the
    // panel one height down.
    const float titleHeight = zoom->titleRectTransform->rect().height;
    const float panelHeight = zoom->scrollRectTransform->rect().height;
    EXPECT_NEAR(zoom->titleRectTransform->anchoredPosition.y, titleHeight, 1) << "above the top";
    EXPECT_NEAR(zoom->scrollRectTransform->anchoredPosition.y, -panelHeight, 1) << "below";
    LengthenDescription(zoom);

    // The title bar comes down in the first second, the panel rises in the next, and the
    // narration starts as the panel arrives.
    session.Frames(kFps - 2);
    EXPECT_LT(zoom->titleRectTransform->anchoredPosition.y, titleHeight - 100);
    EXPECT_EQ(zoom->scrollRectTransform->anchoredPosition.y, -panelHeight) << "still waiting";
    session.Frames(4);
    EXPECT_NEAR(zoom->titleRectTransform->anchoredPosition.y, ZoomInPopUp::kTitleShownY, 0.01f);
    session.Frames(kFps - 4);
    EXPECT_GT(zoom->scrollRectTransform->anchoredPosition.y, -panelHeight + 100);
    EXPECT_TRUE(Voices(session).empty());
    session.Frames(4);
    EXPECT_NEAR(zoom->scrollRectTransform->anchoredPosition.y, ZoomInPopUp::kPanelShownY, 0.01f);
    EXPECT_EQ(Voices(session), std::vector<std::string>({"vo_1_64"}));
    EXPECT_TRUE(SoundManager::Instance()->effectSource->isPlaying());

    // Half a second after the voice starts, the text begins to rise for as long as it lasts.
    const float voice = SoundManager::Instance()->GetVoiceLength("vo_1_64");
    // A very short voice would leave too few frames between the samples below to tell rising from
    // standing still.
    ASSERT_GT(voice, 1.0f);
    // This brings the count to frame 153, just past the start of the scroll at about 150 (two
    // seconds of slides and half a second of waiting).
    session.Frames(kFps / 2 + 1);
    const float start = Scrolled(zoom);
    session.Frames(static_cast<int>(voice * kFps / 2));
    const float half = Scrolled(zoom);
    EXPECT_GT(half, start + 50) << "rising";
    EXPECT_FALSE(zoom->scrollRect->vertical) << "not the player's to scroll yet";
    // Each of the two casts can drop part of a frame; the two extra frames make up for it, so the
    // scroll has ended by now.
    session.Frames(static_cast<int>(voice * kFps / 2) + 2);
    const float end = Scrolled(zoom);
    EXPECT_GT(end, half + 50);
    // What does not fit the window is how far the content must rise: 1000 high in a window of 400
    // has to rise 600.
    const float hidden = zoom->contentRect->rect().height - zoom->viewPortRect->rect().height;
    EXPECT_NEAR(end, hidden, 2) << "the last line reaches the bottom of the window";
    // The player gets the scrolling only once the automatic rise is over.
    EXPECT_TRUE(zoom->scrollRect->vertical);
    EXPECT_TRUE(zoom->scrollRect->inertia);
    EXPECT_EQ(zoom->scrollRect->movementType, engine::ScrollRect::MovementType::Elastic);
}

TEST(ClearProduction, WithoutItsNarrationTheTextScrollsOverFiveSeconds) {
    GameSession session;
    boardtest::StartBoard(session, 0, 0, kBackClear);
    // The steps of ClearUntilZoom are spelled out in this test because the clip has to go after
    // the board is set up and before the clearing move leads to the narration.
    SoundManager::Instance()->VoiceClipList.erase("vo_1_64");
    session.Key("up");
    ASSERT_TRUE(flow::RunUntil(session, [&] { return Popups(session) == json({"ZoomIn"}); }));
    ZoomInPopUp* zoom = Zoom();
    LengthenDescription(zoom);
    // Two seconds of slides and the half second of waiting are 150 frames; one more puts the
    // sample inside the scroll.
    session.Frames(kFps * 5 / 2 + 1);
    const float start = Scrolled(zoom);
    // The scroll should end near frame 450 (150 plus five seconds). This stops at 446, and the ten
    // frames further down lead to 456, so the hand-over is pinned between the two.
    session.Frames(kFps * 5 - 5);
    EXPECT_GT(Scrolled(zoom), start + 50);
    EXPECT_FALSE(zoom->scrollRect->vertical) << "still scrolling just before five seconds";
    session.Frames(10);
    EXPECT_TRUE(zoom->scrollRect->vertical);
    EXPECT_TRUE(Voices(session).empty());
}

TEST(ClearProduction, ClosingLeadsToTheVictoryPopupAndGivesTheBoardItsCameraBack) {
    GameSession session;
    ASSERT_NO_FATAL_FAILURE(ClearUntilZoom(session, kBackClear, "up"));
    MetroGame* game = Board();
    ASSERT_NE(game, nullptr);
    // Ten seconds outlast the slides and any scroll of this text, so a content position of 0 means
    // it never had to move, not that it had yet to start.
    session.Wait(10);
    EXPECT_EQ(Scrolled(Zoom()), 0) << "a description that fits its window stays put";
    EXPECT_TRUE(game->productionZoomCamera->enabled());
    EXPECT_TRUE(engine::RenderSettings::fog);

    // Comparing the answer with the button's full path makes sure the tap landed on the button and
    // not on something lying over it.
    EXPECT_EQ(
        session.Tap("popup:ZoomIn/Scroll View/close_button"),
        "Manager/UIManager/PopupRoot/Popup Canvas/Popup/Popup_Zoomin/Scroll View/close_button");
    EXPECT_EQ(Popups(session), json({"Victory"}));
    EXPECT_TRUE(UIManager::Instance()->bPopupOpen()) << "the victory popup dims";
    EXPECT_FALSE(game->productionZoomCamera->enabled());
    EXPECT_TRUE(game->mainCamera->enabled());
    EXPECT_FALSE(engine::RenderSettings::fog);
    EXPECT_FALSE(game->particleObject->activeSelf());
    EXPECT_FALSE(session.Find("Canvas").active) << "the interface stays hidden behind the result";
    // The popup object outlives its closing, but its description has been emptied.
    EXPECT_TRUE(Zoom()->txtDesc->text.empty());
}

TEST(ClearProduction, ClosingDuringTheEntranceStopsItsSlidesAndItsVoice) {
    struct Case {
        const char* when;
        int frames;  // after the popup opened
        bool voiceStarted;
    };
    // Frame 90 falls within the panel's slide, between seconds one and two. Frame 180 comes half a
    // second into the scroll, after the voice began at about two seconds.
    const Case cases[] = {
        {"while the panel slides in", kFps * 3 / 2, false},
        {"while the text scrolls", kFps * 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        GameSession session;
        ASSERT_NO_FATAL_FAILURE(ClearUntilZoom(session, kBackClear, "up"));
        ZoomInPopUp* zoom = Zoom();
        LengthenDescription(zoom);
        session.Command("sounds");
        session.Frames(c.frames);
        // The slides and the scroll are all tweens tied to the popup's object, so one question
        // covers whichever is running.
        EXPECT_TRUE(engine::Tween::IsTweening(zoom->gameObject()));
        EXPECT_EQ(Voices(session).size(), c.voiceStarted ? 1u : 0u);
        // The handler is called directly, so the result does not depend on where the button is
        // while the panel moves.
        zoom->OnClickClose();
        EXPECT_EQ(Popups(session), json({"Victory"}));
        EXPECT_FALSE(engine::Tween::IsTweening(zoom->gameObject()));
        EXPECT_FALSE(SoundManager::Instance()->effectSource->isPlaying());
        // The positions are taken right after the close and compared after eight seconds, longer
        // than the rest of the entrance would take. A tween or delayed step that survived the
        // close would move them.
        const float panel = zoom->scrollRectTransform->anchoredPosition.y;
        const float content = Scrolled(zoom);
        session.Wait(8);
        EXPECT_EQ(zoom->scrollRectTransform->anchoredPosition.y, panel);
        EXPECT_EQ(Scrolled(zoom), content);
        EXPECT_FALSE(zoom->scrollRect->vertical) << "the ended entrance never hands over";
        EXPECT_TRUE(Voices(session).empty()) << "nor narrates afterwards";
    }
}

TEST(ClearProduction, TheCloseButtonIsIgnoredWhileAnotherPopupIsInFront) {
    GameSession session;
    ASSERT_NO_FATAL_FAILURE(ClearUntilZoom(session, kBackClear, "up"));
    // Three seconds take the popup past its slides, so the message in front is what holds the
    // close back.
    session.Wait(3);
    UIManager::Instance()->OpenMsgPopup_OneBtn("Quit");
    Zoom()->OnClickClose();
    // The list runs from back to front: the zoom popup is still open, with the message over it.
    EXPECT_EQ(Popups(session), json({"ZoomIn", "Msg"}));
    EXPECT_TRUE(Board()->productionZoomCamera->enabled());
}

// Every quarter of a second from the clear to well into the circling, the goal building and
// its neighbours stay between the zoom camera's clip planes and on the screen, and the rest
// of the board is not cut away either.
TEST(ClearProduction, TheCameraKeepsTheBuildingAndItsNeighboursInView) {
    struct Case {
        const char* where;
        int stage, level;
        Cells board;
        const char* key;
        int x, y;
    };
    // The last stage's last goal has a flight of its own.
    const Case cases[] = {
        {"on the far corner", 0, 0, kBackClear, "up", 0, 0},
        {"on the near corner", 0, 0, kFrontClear, "down", 3, 3},
        {"the last goal on the far corner", 6, 2, Scaled(kBackClear, 1024), "up", 0, 0},
        {"the last goal on the near corner", 6, 2, Scaled(kFrontClear, 1024), "down", 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        GameSession session;
        boardtest::StartBoard(session, c.stage, c.level, c.board);
        session.Key(c.key);
        // The turn has to finish first, so that the goal building stands on its cell and the state
        // has become "clear" before the tile is looked up.
        boardtest::Settle(session);
        MetroGame* game = Board();
        ASSERT_EQ(session.State()["gameState"], "clear");
        engine::Camera* camera = game->productionZoomCamera.Get();
        engine::GameObject* goal = game->FindTile(c.x, c.y);
        ASSERT_NE(goal, nullptr);
        const int value = session.State()["goal"];
        // The model is a child named after its value, such as "metro-64"; its mesh gives the box
        // to keep in view.
        const auto* model = goal->transform()->Find("metro-" + std::to_string(value))->gameObject();
        const engine::Mesh& mesh = *model->GetComponent<engine::MeshRenderer>()->sharedMesh();
        const engine::Vector2 screen = camera->TargetSize();
        // Fifty steps of 15 frames cover 12.5 seconds.
        for (int step = 0; step < 50; ++step) {
            SCOPED_TRACE("at " + std::to_string(step * 0.25) + " s");
            session.Frames(kFps / 4);
            // Position and direction are read afresh at each step because the camera keeps moving.
            const Vector3 eye = camera->transform()->position();
            const Vector3 ahead = camera->transform()->forward();
            auto inDepth = [&](Vector3 p) {
                // Clip planes are measured along the viewing direction, not as straight distance:
                // a point 3 ahead and 4 to the side has depth 3, though it is 5 away.
                const float d = Vector3::Dot(p - eye, ahead);
                return d >= camera->nearClipPlane && d <= camera->farClipPlane;
            };
            // The screen test looks at x and y alone. A point behind the camera can still project
            // onto the screen, so it is used together with the depth test.
            auto onScreen = [&](Vector3 p) {
                const Vector3 s = camera->WorldToScreenPoint(p);
                return s.x >= 0 && s.x <= screen.x && s.y >= 0 && s.y <= screen.y;
            };
            const engine::Matrix4x4 m = model->transform()->localToWorldMatrix();
            // The three bits of the number pick the low or high bound on each axis: corner 5 is
            // binary 101, so x and z are at their maximum and y at its minimum.
            for (int corner = 0; corner < 8; ++corner) {
                const Vector3 local{corner & 1 ? mesh.boundsMax.x : mesh.boundsMin.x,
                                    corner & 2 ? mesh.boundsMax.y : mesh.boundsMin.y,
                                    corner & 4 ? mesh.boundsMax.z : mesh.boundsMin.z};
                const Vector3 p = m.MultiplyPoint(local);
                EXPECT_TRUE(inDepth(p) && onScreen(p)) << "the building's corner " << corner;
            }
            for (int x = 0; x < 4; ++x)
                for (int y = 0; y < 4; ++y) {
                    // Cell positions are relative to the board and need its transform to become
                    // world positions, which the camera tests work in.
                    const Vector3 cell =
                        game->transform()->TransformPoint(game->CellPosition(x, y));
                    EXPECT_TRUE(inDepth(cell)) << "cell " << x << "," << y;
                    // Covers the goal's own cell and those touching it, diagonals included. In a
                    // corner that is four cells: for (3, 3), x and y of 2 and 3. The other cells
                    // only have to keep within the clip planes.
                    if (std::abs(x - c.x) <= 1 && std::abs(y - c.y) <= 1) {
                        EXPECT_TRUE(onScreen(cell)) << "neighbour " << x << "," << y;
                    }
                }
        }
    }
}
