// The lobby as the player meets it: the strip of stage cards moved by swipes and dots, input
// held back while anything else is in front, a card opening its level select, the button
// bar, the question about an unfinished game, the review request and the mission counter.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Constant.h"
#include "app/MainScene.h"
#include "app/SceneHandler.h"
#include "app/UIManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/platform/Device.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "harness/Flow.h"
#include "harness/GameSession.h"
#include "progression/StageManager.h"
#include "progression/TimeTools.h"
#include "text/LanguageManager.h"

using engine::Vector2;
using flow::Msg;
using flow::Popups;
using nlohmann::json;

namespace {

// Both prefixes end in a slash, so a child's name is appended directly.
const std::string kScroll = "Canvas/SafeArea/Top/scroll/";
const std::string kButtons = "Canvas/SafeArea/Bottom/buttons/";

// Settle tests the result for null before using it, as there may be no lobby yet.
MainScene* Lobby() { return SceneHandler::Instance()->mainScene(); }

// A state without the field gives -1, which matches no stage, so a comparison fails instead of
// passing as stage 0.
int ShownStage(GameSession& session) { return session.State().value("lobbyStage", -1); }

// Where an interface object is on the screen, in pixels.
engine::Rect ScreenRectOf(const std::string& path) {
    // A missing object and one without a RectTransform are treated alike: the failure is recorded,
    // but the test runs on with an empty rectangle.
    engine::GameObject* g = engine::Driver::Resolve(path).object;
    auto* rect = g ? dynamic_cast<engine::RectTransform*>(g->transform()) : nullptr;
    if (!rect) {
        ADD_FAILURE() << "no widget at " << path;
        return {};
    }
    return rect->GetScreenRect();
}

Vector2 CentreOf(const std::string& path) {
    // Rounded to whole pixels, so the distances dragged from here stay the exact ones the cases
    // name.
    const engine::Rect r = ScreenRectOf(path);
    return {std::round(r.x + r.width / 2), std::round(r.y + r.height / 2)};
}

// A finger put down at `from`, drawn by `by` in four steps and lifted.
void Drag(GameSession& session, Vector2 from, Vector2 by) {
    // The finger travels through points in between instead of jumping. Drawn by -300, it reports
    // -75, -150, -225 and -300, and it is lifted where the last move left it.
    session.Press(from.x, from.y);
    for (int step = 1; step <= 4; ++step)
        session.Move(from.x + by.x * step / 4, from.y + by.y * step / 4);
    session.Release(from.x + by.x, from.y + by.y);
}

// Until the strip has come to rest.
void Settle(GameSession& session) {
    // A failed ASSERT leaves only this helper, not the test that called it. The two frames
    // afterwards let the lobby run on once the movement flag has dropped.
    ASSERT_TRUE(flow::RunUntil(session, [] { return Lobby() && !Lobby()->isScrollMoving; }));
    session.Frames(2);
}

// Moves to a stage by its dot, as the player would.
void ShowStage(GameSession& session, int stage) {
    // The dots are named by stage number from 0. Callers must have a lobby at rest with nothing in
    // front, because taps on the dots are otherwise ignored. The closing check keeps a wrong
    // starting stage from being blamed on what the caller tests next.
    session.Tap(kScroll + "selector/" + std::to_string(stage));
    Settle(session);
    ASSERT_EQ(ShownStage(session), stage);
}

// Measured at each call, since the layout depends on the screen and its safe area.
Vector2 StripCentre() { return CentreOf(kScroll + "Swipe_Area"); }

}  // namespace

TEST(Lobby, TheTitleLeadsToOneLobbyShowingTheSelectedStage) {
    GameSession session;
    session.Frames(1);
    // Presses two and three arrive while the first may already be leading away from the title, and
    // they must not start another load.
    for (int i = 0; i < 3; ++i) {
        session.Tap("Canvas/NextSceneBtn");
        session.Frames(10);
    }
    ASSERT_TRUE(flow::RunUntilSettled(session, "main"));
    flow::CloseAd(session);
    // Kept to compare with the lobby found after the frames below; a second trip would have put
    // another one in its place.
    const engine::Ref<MainScene> lobby(Lobby());
    ASSERT_TRUE(lobby);
    // Later frames show the same lobby: the extra presses started no second trip.
    for (int i = 0; i < 180; ++i) {
        session.Frames(1);
        // Checked in every frame, because a load that began and ended within the loop would not
        // show at its end.
        ASSERT_EQ(session.State()["loading"], false) << "frame " << i;
    }
    ASSERT_EQ(Lobby(), lobby.Get());

    EXPECT_EQ(lobby->listStageItem.size(), 7u);
    EXPECT_EQ(ShownStage(session), 0);
    EXPECT_EQ(session.Find(kScroll + "modeTitle").text, Msg(session, "Mode1"));
    EXPECT_TRUE(lobby->ContinueCheck) << "no unfinished game, no question";
    EXPECT_EQ(Popups(session), json::array());
    EXPECT_TRUE(StageManager::Instance()->isFinishOpenCheck);
    // The card of stage N is the Nth from the end of the strip; card:N is its button.
    for (int stage = 0; stage < 7; ++stage) {
        // The alias counts from 0 and the object names from 1, so card:0 is the stage_frame under
        // Stage1 and card:6 the one under Stage7.
        engine::GameObject* button =
            engine::Driver::Resolve("card:" + std::to_string(stage)).object;
        ASSERT_NE(button, nullptr) << stage;
        EXPECT_EQ(button->name(), "stage_frame");
        EXPECT_EQ(button->parent()->name(), "Stage" + std::to_string(stage + 1));
    }
    // One past the last stage: the alias must not reach beyond the seven cards.
    EXPECT_FALSE(session.Find("card:7").exists);
}

TEST(Lobby, SwipesMoveOneStageAndWrapRound) {
    // Where the finger goes down: the middle of the strip, 20 pixels inside or outside the top
    // edge of the swipe area, or the button bar far below it.
    enum class Start { Strip, InsideTop, AboveTop, Bar };
    // The start comes last and has a default, so just the cases about where the finger goes down
    // need to name it.
    struct Case {
        const char* story;
        int from;
        Vector2 by;
        int expected;
        Start start = Start::Strip;
    };
    // A swipe needs more than 100 pixels and less than 30 degrees off the horizontal, so both
    // limits are tested from either side. For the angle, 150 over 259 gives about 30.1 degrees and
    // 145 over 262 about 29. Movement to the left raises the stage number, with 6 followed by 0.
    const Case cases[] = {
        {"a leftward swipe from the last stage wraps to the first", 6, {-300, 0}, 0},
        {"a rightward swipe from the first stage wraps to the last", 0, {300, 0}, 6},
        {"a leftward swipe goes to the next stage", 2, {-240, 40}, 3},
        {"a rightward swipe goes to the previous stage", 2, {240, -40}, 1},
        {"exactly 100 pixels is no swipe", 3, {-100, 0}, 3},
        {"just over 100 pixels is", 3, {-101, 0}, 4},
        // Whole pixels, as fingers report them: 30.1 and 29 degrees off the horizontal.
        {"30 degrees off the horizontal is no swipe", 3, {-259, 150}, 3},
        {"nor is a vertical one", 3, {0, -400}, 3},
        {"29 degrees is", 3, {-262, 145}, 4},
        {"a swipe from the button bar does nothing", 3, {-600, 0}, 3, Start::Bar},
        {"nor does one from just above the strip", 3, {-300, 0}, 3, Start::AboveTop},
        {"one from just inside its edge does", 3, {-300, 0}, 4, Start::InsideTop},
    };
    // The swipe area is laid out with the interface, on any screen and inside its safe area.
    struct Screen {
        int width, height;
        std::optional<engine::Rect> safeArea;
    };
    // The second screen's safe area runs from 70 to 2210 of 2340 pixels, leaving unequal margins
    // of 70 below and 130 above. A swipe area placed without regard to the safe area would then
    // miss at its top edge.
    const Screen screens[] = {{1080, 1920, std::nullopt},
                              {1080, 2340, engine::Rect{0, 70, 1080, 2140}}};
    for (const Screen& screen : screens) {
        GameSession::Options options;
        options.screenWidth = screen.width;
        options.screenHeight = screen.height;
        options.safeArea = screen.safeArea;
        // One session serves the cases of a screen, so each case first moves the strip to its own
        // starting stage.
        GameSession session(options);
        ASSERT_TRUE(flow::EnterLobby(session));
        for (const Case& c : cases) {
            // The height is added so that a failure tells which of the two screens it came from.
            const std::string story = std::string(c.story) + " at " + std::to_string(screen.height);
            ShowStage(session, c.from);
            const engine::Rect area = ScreenRectOf(kScroll + "Swipe_Area");
            // Screen y grows upwards, so the top edge is y + height, and adding 20 goes outside
            // the area while subtracting 20 goes inside.
            const Vector2 edge{std::round(area.x + area.width / 2),
                               std::round(area.y + area.height)};
            Vector2 start = StripCentre();
            if (c.start == Start::Bar) start = CentreOf("Canvas/SafeArea/Bottom/Bar");
            if (c.start == Start::AboveTop) start = edge + Vector2{0, 20};
            if (c.start == Start::InsideTop) start = edge - Vector2{0, 20};
            Drag(session, start, c.by);
            // Needed for the refused swipes too: if one did move the strip, the check must see
            // where it ends.
            Settle(session);
            EXPECT_EQ(ShownStage(session), c.expected) << story;
            // The drag begins over the strip, where a card can lie under the finger, so lifting it
            // must not count as a tap on that card.
            EXPECT_EQ(Popups(session), json::array()) << story << ": a swipe opens no card";
        }
    }
}

TEST(Lobby, ADotShowsItsStageOnTheStripTheDotsAndTheTitle) {
    GameSession session;
    ASSERT_TRUE(flow::EnterLobby(session));
    MainScene* lobby = Lobby();
    // Jumps of several stages, an end of the strip and the way back to the first, which swipes of
    // one step do not cover.
    for (int stage : {4, 6, 0}) {
        ShowStage(session, stage);
        // The strip is centred on the middle card, stage 3, at x = 0, with 600 units between
        // cards: stage 0 lies at 1800, stage 4 at -600 and stage 6 at -1800.
        EXPECT_FLOAT_EQ(lobby->objScroll->transform()->localPosition.x, 1800 - 600.0f * stage);
        // The background moves with its own step of 1024 units, so stage 4 puts it at -4096.
        EXPECT_FLOAT_EQ(lobby->objPanorama->transform()->localPosition.x, -1024.0f * stage);
        EXPECT_EQ(session.Find(kScroll + "modeTitle").text,
                  Msg(session, "Mode" + std::to_string(stage + 1)));
        // The other six are checked as well, so a dot that stayed coloured from the previous stage
        // is caught.
        for (int dot = 0; dot < 7; ++dot) {
            const engine::Color colour =
                engine::Driver::Resolve(kScroll + "selector/" + std::to_string(dot))
                    .object->GetComponent<engine::Image>()
                    ->color;
            EXPECT_EQ(colour, dot == stage ? lobby->SelectedColor : engine::Color::white())
                << "dot " << dot << " with stage " << stage << " shown";
        }
    }
}

TEST(Lobby, ALanguageChangeRewritesTheStageOnScreen) {
    GameSession session;
    ASSERT_TRUE(flow::EnterLobby(session));
    // Stage 2 is shown while stage 0 remains the selected one, so a rewrite from the wrong source
    // would give a different title.
    ShowStage(session, 2);
    LanguageManager* languages = LanguageManager::Instance();
    // Type and string are set together before the notification, so that whatever it rewrites finds
    // the new language in both.
    languages->meCurLanguageType = LanguageType::Germany;
    languages->mCountryStr = LanguageManager::GetLanguageTypeStr(LanguageType::Germany);
    languages->NotifyLanguageChange();
    // The stage shown by the swipe, not the one last played (stage 0).
    EXPECT_EQ(session.Find(kScroll + "modeTitle").text, languages->GetMsg("Mode3"));
    // Cards are named from 1, so the stage with index 2 is Stage3.
    const std::string card = kScroll + "ScrollView/Viewport/Content/Stage3/";
    EXPECT_EQ(session.Find(card + "stage_frame/ribbon/name").text, languages->GetMsg("Mode3"));
    EXPECT_EQ(session.Find(card + "mission/expert/name").text, languages->GetMsg("dif2"));
    // Were the two texts equal, the checks above would pass without anything having been
    // rewritten.
    EXPECT_NE(languages->GetMsg("dif2"), languages->GetMsg("dif2", "En")) << "a real change";
}

TEST(Lobby, InputWaitsWhileSomethingElseIsInFront) {
    struct Case {
        const char* story;
        // Brings up the obstacle in a lobby that has just been entered. An ASSERT inside it ends
        // the lambda, not the test.
        std::function<void(GameSession&)> cover;
    };
    const Case cases[] = {
        {"the strip is still moving",
         [](GameSession& s) {
             // Tapped without Settle, so the strip is caught on its way.
             s.Tap(kScroll + "selector/2");
             ASSERT_TRUE(Lobby()->isScrollMoving);
         }},
        {"a popup is open",
         [](GameSession& s) {
             UIManager::Instance()->OpenPopup(UIManager::Exit, true);
             s.Frames(1);
         }},
        {"a scene is loading",
         [](GameSession& s) {
             SceneHandler::Instance()->LoadMain();
             s.Frames(1);
         }},
        {"an opening waits to be announced",
         [](GameSession&) { StageManager::Instance()->UnlockCheckList.emplace_back(1, 0); }},
    };
    for (const Case& c : cases) {
        // A new session for each obstacle, since none of them is taken away again.
        GameSession session;
        ASSERT_TRUE(flow::EnterLobby(session));
        c.cover(session);
        // Read after the obstacle is in place, because the first one has itself sent the strip to
        // another stage and the second has opened a popup.
        const int before = ShownStage(session);
        const json popups = Popups(session);
        // The three ways to act on the strip: a swipe, a dot and the card on show. Stage 5 is
        // shown by none of the obstacles, so an accepted dot would change the result.
        Drag(session, StripCentre(), {-300, 0});
        session.Tap(kScroll + "selector/5");
        session.Tap("card:" + std::to_string(before));
        EXPECT_EQ(ShownStage(session), before) << c.story;
        EXPECT_EQ(Popups(session), popups) << c.story << ": no level select on top";
    }
}

TEST(Lobby, ACardOpensTheLevelSelectOfItsStage) {
    GameSession session;
    ASSERT_TRUE(flow::EnterLobby(session));
    // Stage 2 is still closed: its card still shows what it holds.
    for (int stage : {0, 2}) {
        // The card has to be brought to the middle before it can be tapped.
        ShowStage(session, stage);
        session.Tap("card:" + std::to_string(stage));
        session.Frames(1);
        EXPECT_EQ(Popups(session), json::array({"StageSelect"})) << "stage " << stage;
        // This is how the level select learns its stage, so the tap must set it along with opening
        // the popup.
        EXPECT_EQ(StageManager::Instance()->iSelectStage, stage);
        // Ends the round with no popup open; the next ShowStage would be ignored under one.
        session.Key("back");
        session.Frames(1);
        ASSERT_EQ(Popups(session), json::array());
    }
}

TEST(Lobby, EveryButtonShownLeadsSomewhere) {
    struct Case {
        const char* name;
        UIManager::ePopupType opens;  // None: the store page of the maker's games
    };
    GameSession session;
    // Stored before the lobby opens. Without it the mission button stays hidden, as the next test
    // shows.
    session.PrefsSetText("missionUnlock", "true");
    ASSERT_TRUE(flow::EnterLobby(session));
    const Case cases[] = {
        {"shop", UIManager::Shop},       {"gallery", UIManager::Gallery},
        {"setting", UIManager::Setting}, {"mission", UIManager::Mission},
        {"more", UIManager::None},
    };
    for (const Case& c : cases) {
        const std::string path = kButtons + c.name + "/frame/Image";
        // A button is expected just when its popup can be built, so an entry whose popup has no
        // template must be hidden and is then skipped. The store page needs no popup and is
        // expected regardless.
        const bool exists = c.opens == UIManager::None || UIManager::HasPopupTemplate(c.opens);
        ASSERT_EQ(session.Find(path).active, exists) << c.name;
        if (!exists) continue;
        // Counted before the tap, to show that it opened exactly one page.
        const size_t urls = engine::Device::OpenedUrls().size();
        session.Tap(path);
        session.Frames(1);
        if (c.opens == UIManager::None) {
            ASSERT_EQ(engine::Device::OpenedUrls().size(), urls + 1) << c.name;
            EXPECT_EQ(engine::Device::OpenedUrls().back(), "https://tilerise.example/games");
            continue;
        }
        EXPECT_EQ(Popups(session), json::array({UIManager::PopupTypeName(c.opens)})) << c.name;
        while (!UIManager::Instance()->UIStack().empty()) UIManager::Instance()->ClosePopupUI();
        session.Frames(1);
    }
    // The game-services platform's own screens, over the lobby.
    for (const auto& [button, screen] :
         {std::pair{"achievement", "achievements"}, std::pair{"Ranking", "leaderboards"}}) {
        session.Tap(kButtons + button + "/frame/Image");
        // These screens are reported by the services' state and not in the popup list.
        EXPECT_EQ(session.State()["services"]["screen"], screen) << button;
        // Closed again so that the next button is not tapped with the first screen still in front.
        session.Tap("services:close");
    }
}

TEST(Lobby, TheMissionButtonWaitsForMissionsToOpen) {
    GameSession session;
    ASSERT_TRUE(flow::EnterLobby(session));
    EXPECT_FALSE(session.Find(kButtons + "mission").active);
}

// ---------------------------------------------------------------- the unfinished game

namespace {

// A saved game of stage 3, Expert, left before the lobby opens.
void SaveUnfinishedGame(GameSession& session) {
    // Must run before EnterLobby, which is when the question is asked. ContinueStage counts from
    // 0, so 3 is the fourth stage, and level 1 is Expert. The clear table agrees with it: entry 3
    // * 3 + 1 = 10 is the first that is open and not cleared.
    session.PrefsSetText("ContinueData", "2,0,0,0,0,4,0,0,0,0,8,0,0,0,0,2");
    session.PrefsSetInt("ContinueStage", 3);
    session.PrefsSetInt("ContinueLevel", 1);
    session.PrefsSetText("STAGE_CLEAR_DATA", "2,2,2,2,2,2,2,2,2,2,1,0,0,0,0,0,0,0,0,0,0");
}

}  // namespace

TEST(LobbyContinue, YesPlaysOnAtTheSavedLevel) {
    GameSession session;
    SaveUnfinishedGame(session);
    ASSERT_TRUE(flow::EnterLobby(session));
    ASSERT_EQ(Popups(session), json::array({"Msg"}));
    EXPECT_EQ(session.Find("popup:Msg/Text/disc").text, Msg(session, "Contimue"));
    // False as long as the question stands unanswered; the lobby's further steps wait for it.
    EXPECT_FALSE(Lobby()->ContinueCheck);
    session.Tap("popup:Msg/Button/2_Button/OK");
    ASSERT_TRUE(flow::RunUntil(session, [&] {
        const json s = session.State();
        return s["scene"] == "game" && s["loading"] == false;
    }));
    flow::CloseAd(session);
    const json state = session.State();
    EXPECT_EQ(state["stage"], 3);
    EXPECT_EQ(state["level"], 1);
    // The shift is stage plus twice the level, 3 + 2 * 1 = 5, which gives 2048.
    EXPECT_EQ(state["goal"], 64 << (3 + 2));
}

TEST(LobbyContinue, NoAndTheBackKeyBothLetTheLobbyGoOn) {
    struct Case {
        const char* story;
        bool backKey;
        bool keepsTheGame;  // and asks again on the next visit
    };
    // Both answers close the question and free the lobby. They differ in the stored game, which
    // shows at once in the preferences and again on the second visit.
    const Case cases[] = {
        {"no drops the unfinished game", false, false},
        {"the back key means not now", true, true},
    };
    for (const Case& c : cases) {
        GameSession session;
        SaveUnfinishedGame(session);
        ASSERT_TRUE(flow::EnterLobby(session));
        ASSERT_EQ(Popups(session), json::array({"Msg"})) << c.story;
        if (c.backKey)
            session.Key("back");
        else
            session.Tap("popup:Msg/Button/2_Button/Cancle");
        session.Frames(1);
        EXPECT_EQ(Popups(session), json::array()) << c.story;
        EXPECT_TRUE(Lobby()->ContinueCheck) << c.story;
        // Refusing deletes the stored board, while the back key leaves it for the next visit.
        EXPECT_EQ(session.PrefsGet("ContinueData").exists, c.keepsTheGame) << c.story;
        EXPECT_EQ(session.State()["scene"], "main") << c.story;
        // The lobby works: swipes move the strip.
        Drag(session, StripCentre(), {-300, 0});
        Settle(session);
        // The lobby opened at stage 0, and one leftward swipe leads to 1.
        EXPECT_EQ(ShownStage(session), 1) << c.story;

        // Loading the lobby again within the same session makes the second visit, with the
        // preferences as the answer left them.
        SceneHandler::Instance()->LoadMain();
        ASSERT_TRUE(flow::RunUntilSettled(session, "main"));
        flow::CloseAd(session);
        EXPECT_EQ(Popups(session), c.keepsTheGame ? json::array({"Msg"}) : json::array())
            << c.story << ": the next visit";
    }
}

TEST(LobbyContinue, ASavedGameOfNoLevelIsDroppedNotPlayed) {
    GameSession session;
    SaveUnfinishedGame(session);
    // Overrides the 3 just stored. Stages run from 0 to 6, so 9 belongs to no level.
    session.PrefsSetInt("ContinueStage", 9);
    ASSERT_TRUE(flow::EnterLobby(session));
    // The question still appears for such a game; it is the yes that finds it unplayable and drops
    // it.
    session.Tap("popup:Msg/Button/2_Button/OK");
    // Time enough for a wrongly started load to show in the checks below.
    session.Frames(60);
    EXPECT_EQ(session.State()["scene"], "main");
    EXPECT_EQ(session.State()["loading"], false);
    EXPECT_FALSE(session.PrefsGet("ContinueData").exists);
    EXPECT_TRUE(Lobby()->ContinueCheck);
}

// ---------------------------------------------------------------- review and missions

TEST(Lobby, TheReviewIsAskedForOncePerInstallation) {
    GameSession session;
    session.Frames(1);
    // Set before the lobby opens, as this value makes the review due on arrival.
    StageManager::Instance()->clearValue = 1024;
    ASSERT_TRUE(flow::EnterLobby(session));
    session.Frames(1);
    EXPECT_EQ(Popups(session), json::array({"Review"}));
    // Already stored while the popup is open, so the request counts as made whatever the player
    // does with it.
    EXPECT_EQ(session.PrefsGet(Constant::REVIEW).text, "true");
    UIManager::Instance()->ClosePopupUI();

    // A second visit without a restart: clearValue is not set again here, and the request must not
    // return.
    SceneHandler::Instance()->LoadMain();
    ASSERT_TRUE(flow::RunUntilSettled(session, "main"));
    flow::CloseAd(session);
    session.Frames(2);
    EXPECT_EQ(Popups(session), json::array()) << "the same run";

    session.Restart();
    session.Frames(1);
    // The restart keeps the preferences but begins a new run, so the condition is set up again.
    // Only the stored mark can now hold the request back.
    StageManager::Instance()->clearValue = 1024;
    ASSERT_TRUE(flow::EnterLobby(session));
    session.Frames(2);
    EXPECT_EQ(Popups(session), json::array()) << "a later run";
}

TEST(Lobby, TheMissionCounterCountsTheMissionsOpenNow) {
    struct Mission {
        const char* success;  // nullptr: the key is absent
        const char* time;     // "ZERO", a date-time, or nullptr for absent
    };
    struct Case {
        const char* story;
        const char* clock;
        Mission missions[3];
        int expected;
        bool rewardWaiting;
    };
    // A mission counts as open if its success is "false" and its time is ZERO or has passed. In
    // the first case, at 09:00, the one due at 12:00 rests while ZERO and 04:00 count, which makes
    // 2. In the last, 22:00 of the evening before has passed by 06:30, so the count is 3.
    const Case cases[] = {
        {"open missions count, a resting one does not",
         "2026-01-05T09:00:00",
         {{"false", "ZERO"}, {"false", "2026-01-05T12:00:00"}, {"false", "2026-01-05T04:00:00"}},
         2,
         false},
        {"a mission done and waiting for its reward is not open",
         "2026-01-05T09:00:00",
         {{"true", "ZERO"}, {"false", "ZERO"}, {nullptr, nullptr}},
         1,
         true},
        {"open missions count before eight in the morning too",
         "2026-01-05T06:30:00",
         {{"false", "ZERO"}, {"false", "ZERO"}, {"false", "2026-01-04T22:00:00"}},
         3,
         false},
    };
    for (const Case& c : cases) {
        GameSession::Options options;
        // The clock is fixed when the session is created, so the stored times are compared with a
        // known moment.
        options.clock = c.clock;
        GameSession session(options);
        session.PrefsSetText("missionUnlock", "true");
        for (int n = 1; n <= 3; ++n) {
            const Mission& m = c.missions[n - 1];
            // A null leaves the key unwritten, which is not the same as storing "false": the
            // absent mission in the second case is not counted.
            if (m.success)
                session.PrefsSetText("mission" + std::to_string(n) + "Success", m.success);
            // The key is spelled misstion here, unlike the success key, and must stay so to match
            // what is read. The word ZERO in a case stands for the TimeTools constant.
            if (m.time)
                session.PrefsSetText(
                    "misstion" + std::to_string(n) + "Time",
                    std::string(m.time) == "ZERO" ? std::string(TimeTools::ZERO_SPAN) : m.time);
        }
        ASSERT_TRUE(flow::EnterLobby(session));
        EXPECT_EQ(session.Find(kButtons + "mission/counter/Text").text, std::to_string(c.expected))
            << c.story;
        // Asks for the marker's own switch, whatever the state of the objects above it.
        EXPECT_EQ(engine::Driver::Resolve(kButtons + "mission/new").object->activeSelf(),
                  c.rewardWaiting)
            << c.story;
    }
}
