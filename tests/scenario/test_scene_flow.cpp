// The trip between the title, the lobby and the board: the title button, the fades, the
// loading guard, the controllers handed out after each change, and the ads around them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/ResourceManager.h"
#include "app/SceneBase.h"
#include "app/SceneHandler.h"
#include "app/UIManager.h"
#include "board/ObjectPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/sdk/LocalAds.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "harness/GameSession.h"
#include "progression/StageManager.h"
#include "services/AdmobManager.h"

using engine::GameObject;
using nlohmann::json;

namespace {

// Stand-ins for the board's and the lobby's controllers, placed in their scenes by the tests.
class FakeBoard : public SceneBase {};
class FakeLobby : public SceneBase {};

std::string ActiveScene() { return engine::SceneManager::GetActiveScene()->name(); }

// Runs frames, noting every scene the game passes through, until done holds.
class Trip {
public:
    // The path starts with the scene the trip leaves from, so expected lists begin there and
    // path.back() in Step has an element from the start.
    explicit Trip(GameSession& session) : session_(session) { path.push_back(ActiveScene()); }

    // The condition is tested before each frame, so a trip that is already done runs none. The
    // default limit of 900 frames is 15 s at 60 frames a second; a load that hangs makes this
    // return false instead of looping for good.
    bool RunUntil(const std::function<bool()>& done, int limit = 900) {
        for (int i = 0; i < limit && !done(); ++i) Step();
        return done();
    }
    // Both parts are needed: the scene becomes active while loading is still reported, and loading
    // ends only when the fade-out begins.
    bool RunUntilSettled(const std::string& scene) {
        return RunUntil([&] {
            const json state = session_.State();
            return state["scene"] == scene && state["loading"] == false;
        });
    }
    // The tiles flag is written after the frame has run, so the game first sees a new value of
    // tilesBuilt in the following frame.
    void Step() {
        session_.Frames(1);
        if (ActiveScene() != path.back()) path.push_back(ActiveScene());
        if (tilesBuilt && ActiveScene() == "game")
            ObjectPool::Instance()->bLoadComplete_LandTile = *tilesBuilt;
    }

    // Set: the test plays the board's part and reports the tiles built, or not, each frame.
    std::optional<bool> tilesBuilt;

    // A scene is added only when it differs from the last one noted, so frames spent in one scene
    // give one entry and a later return gives another.
    std::vector<std::string> path;

private:
    // Held by reference: the session must outlive the trip.
    GameSession& session_;
};

// Through the title button to the lobby; the lobby's interstitial is left to the caller.
void EnterLobby(GameSession& session) {
    session.Frames(1);
    session.Tap("Canvas/NextSceneBtn");
    // A failed ASSERT returns from this helper only; the calling test carries on with its next
    // line.
    ASSERT_TRUE(Trip(session).RunUntilSettled("main"));
}

// Call it only once the last change has settled, since a request made while loading starts no new
// trip.
void Travel(GameSession& session, bool toGame) {
    SceneHandler* handler = SceneHandler::Instance();
    toGame ? handler->LoadGame() : handler->LoadMain();
    ASSERT_TRUE(Trip(session).RunUntilSettled(toGame ? "game" : "main"));
}

// 1 is a fully covered screen, 0 a clear one.
float FadeAlpha() { return SceneHandler::Instance()->mFadeImage->color.a; }

}  // namespace

TEST(SceneFlow, TheTitleShowsTheVersionAndSetsUpTheAds) {
    GameSession session;
    session.Frames(1);
    GameObject* version = GameObject::Find("Canvas/versionCode");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->GetComponent<engine::Text>()->text, engine::Device::appVersion());
    EXPECT_EQ(session.Command("sounds")["music"], "BGM_Title");

    AdmobManager* ads = AdmobManager::sInstance.Get();
    ASSERT_NE(ads, nullptr) << "the title made the ad manager";
    EXPECT_TRUE(ads->bInit);
    ASSERT_TRUE(ads->isTest) << "the shipped settings ask for test ads";
    std::string device = engine::Device::deviceUniqueIdentifier();
    // The parameter is an unsigned char because toupper is undefined for negative values, which a
    // plain char may hold.
    std::transform(device.begin(), device.end(), device.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    EXPECT_EQ(ads->deviceID, device);
    EXPECT_EQ(ads->bottomBanner->unitId(), engine::LocalAds::kTestBannerId);
    EXPECT_EQ(ads->interstitialAd->lastRequest().testDevices,
              (std::vector<std::string>{"SIMULATOR", device}));
    EXPECT_FALSE(ads->bottomBanner->IsVisible());
    EXPECT_EQ(SceneHandler::sInstance.Get(), nullptr) << "no scene handler before the button";
}

TEST(SceneFlow, PressesWithinTheTitleDelayLoadTheLobbyOnce) {
    GameSession session;
    session.Frames(1);
    Trip trip(session);
    const int64_t pressed = engine::Time::frameCount;
    // Stays -1 until loading is first reported, so later frames cannot overwrite it. A delay
    // counted from the first tap gives about 60 frames; one restarted by the tap at frame 40 would
    // give about 100 and miss the tolerance of 3.
    int64_t loadingFrom = -1;
    // The loop runs all 300 frames, well past the delay, so that a second load started by the
    // later taps would still show up in the path.
    for (int i = 0; i < 300; ++i) {
        if (i == 0 || i == 20 || i == 40) session.Tap("Canvas/NextSceneBtn");
        trip.Step();
        if (loadingFrom < 0 && session.State()["loading"] == true)
            loadingFrom = engine::Time::frameCount;
    }
    EXPECT_EQ(trip.path, (std::vector<std::string>{"title", "empty", "main"}));
    // The delay counts from the first press: 1 s at 60 frames a second.
    EXPECT_NEAR(static_cast<double>(loadingFrom - pressed), 60, 3);
    EXPECT_EQ(SceneHandler::Instance()->GetPrevSceneName(), "title");
    EXPECT_TRUE(ResourceManager::sInstance.Get() && ResourceManager::sInstance->bInit)
        << "the art is loaded behind the first fade";
}

TEST(SceneFlow, LoadingIsReportedFromTheRequestUntilTheFadeOutBegins) {
    GameSession session;
    EnterLobby(session);
    SceneHandler::Instance()->LoadGame();
    EXPECT_EQ(session.State()["loading"], true);
    Trip trip(session);
    // Stops in the first frame that reports loading as over, when the fade-out has only just
    // begun; that is why the alpha checked below is still near 1.
    ASSERT_TRUE(trip.RunUntil([&] { return session.State()["loading"] == false; }));
    EXPECT_EQ(trip.path, (std::vector<std::string>{"main", "empty", "game"}));
    EXPECT_GT(FadeAlpha(), 0.9f) << "input opens while the screen is still dark";
    session.Wait(SceneHandler::kFadeSeconds);
    EXPECT_FLOAT_EQ(FadeAlpha(), 0);
}

TEST(SceneFlow, TheBoardFadesInOnlyOnceItsTilesAreBuilt) {
    GameSession session;
    EnterLobby(session);
    // A game scene without a board, so that the test decides when the tiles are built.
    const std::vector<std::string> saved = engine::Resources::SearchPaths();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tilerise-boardless-" + std::to_string(getpid()));
    // The process id in the folder's name keeps test processes running side by side from sharing
    // it.
    std::filesystem::create_directories(dir / "Scenes");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // scene is loaded.
    std::ofstream(dir / "Scenes" / "game.json") << R"({"objects": []})";
    // The new folder goes first so that its game.json is found ahead of the game's own, while
    // everything else is still found in the saved folders.
    std::vector<std::string> paths = {dir.string()};
    paths.insert(paths.end(), saved.begin(), saved.end());
    engine::Resources::SetSearchPaths(paths);

    // Raised beforehand, so that the check after LoadGame proves the request cleared it and did
    // not merely find it false.
    ObjectPool::Instance()->bLoadComplete_LandTile = true;
    SceneHandler::Instance()->LoadGame();
    EXPECT_FALSE(ObjectPool::Instance()->bLoadComplete_LandTile) << "cleared by the request";
    Trip trip(session);
    // False is not the same as unset: with false, Step writes the flag down in each frame of the
    // game scene; unset, it leaves the flag alone.
    trip.tilesBuilt = false;
    ASSERT_TRUE(trip.RunUntil([] { return ActiveScene() == "game"; }));
    // Half a second in the game scene with no tiles must leave the screen dark and the loading
    // guard up.
    for (int i = 0; i < 30; ++i) trip.Step();
    EXPECT_EQ(session.State()["loading"], true);
    EXPECT_FLOAT_EQ(FadeAlpha(), 1);
    // Both settings are needed. Step writes the flag only after its frame, so setting tilesBuilt
    // alone would show the tiles to the game one frame late; setting the flag alone would let Step
    // put it back to false.
    ObjectPool::Instance()->bLoadComplete_LandTile = true;
    trip.tilesBuilt = true;
    trip.Step();
    EXPECT_EQ(session.State()["loading"], false) << "the fade-out begins in the frame they are";

    // The search paths outlast the load, so they are put back before the folder they name is
    // removed.
    engine::Resources::SetSearchPaths(saved);
    std::filesystem::remove_all(dir);
}

TEST(SceneFlow, TheFadesRunOverThreeQuarterSeconds) {
    GameSession session;
    EnterLobby(session);
    SceneHandler* handler = SceneHandler::Instance();
    handler->FadeIn();
    // Halfway through the fade. The bounds are wide, so the test fixes the length of the fade and
    // not the shape of its curve.
    session.Wait(0.375);
    EXPECT_GT(FadeAlpha(), 0.2f);
    EXPECT_LT(FadeAlpha(), 0.95f);
    // 0.375 + 0.4 = 0.775 s, just past the end of the fade at 0.75 s.
    session.Wait(0.4);
    EXPECT_FLOAT_EQ(FadeAlpha(), 1);
    handler->FadeOut();
    session.Wait(0.8);
    EXPECT_FLOAT_EQ(FadeAlpha(), 0);
}

TEST(SceneFlow, ARequestWhileLoadingChangesNothingButTheNotedScene) {
    GameSession session;
    EnterLobby(session);
    SceneHandler* handler = SceneHandler::Instance();
    StageManager* stages = StageManager::Instance();
    stages->iSelectStage = 3;
    stages->iSelectLevel = 1;
    handler->LoadGame();
    // The selection changes after the first request. The stored stage 3 and level 1 checked at the
    // end show that the first request's choice counts, not the 5 and 2 set here.
    stages->iSelectStage = 5;
    stages->iSelectLevel = 2;
    handler->LoadGame();
    handler->LoadMain();
    EXPECT_EQ(handler->GetPrevSceneName(), "main");

    Trip trip(session);
    // The second round of requests comes from the scene in between, so the guard is tried both
    // before the old scene has gone and after.
    ASSERT_TRUE(trip.RunUntil([] { return ActiveScene() == "empty"; }));
    handler->LoadMain();
    handler->LoadGame();
    EXPECT_EQ(handler->GetPrevSceneName(), "empty")
        << "LoadMain notes the scene even while loading";
    ASSERT_TRUE(trip.RunUntilSettled("game"));
    session.Wait(3);
    EXPECT_EQ(trip.path, (std::vector<std::string>{"main", "empty", "game"}));
    EXPECT_EQ(session.PrefsGet("ContinueStage").number, 3);
    EXPECT_EQ(session.PrefsGet("ContinueLevel").number, 1);
}

TEST(SceneFlow, TheControllersAreThoseOfTheSceneNowLoaded) {
    GameSession session;
    EnterLobby(session);
    SceneHandler* handler = SceneHandler::Instance();
    // New objects belong to the active scene, so this controller goes when the lobby does.
    auto* lobby = GameObject::Create("Lobby")->AddComponent<FakeLobby>();
    EXPECT_EQ(handler->mainScene<FakeLobby>(), lobby);
    EXPECT_EQ(handler->metroGame<FakeBoard>(), nullptr);

    Travel(session, true);
    EXPECT_EQ(handler->mainScene<FakeLobby>(), nullptr) << "the lobby went with its scene";
    auto* first = GameObject::Create("Board")->AddComponent<FakeBoard>();
    EXPECT_EQ(handler->metroGame<FakeBoard>(), first);

    Travel(session, false);
    EXPECT_EQ(handler->metroGame<FakeBoard>(), nullptr);
    // A second visit to the same scene: the lookup must find the new board and not hold on to the
    // first one.
    Travel(session, true);
    auto* second = GameObject::Create("Board")->AddComponent<FakeBoard>();
    EXPECT_EQ(handler->metroGame<FakeBoard>(), second);
}

TEST(SceneFlow, TheFadesEndBringsTheBannerBackOnlyToAContinuedGame) {
    // The first case has all the banner needs: the game scene, a stored game to continue and a
    // popup other than StartBoost on top. Each of the other cases changes one of these and must
    // leave the banner hidden.
    struct Case {
        bool game;
        bool continueData;
        UIManager::ePopupType top;
        bool banner;
    };
    // Stand-ins for the popups: which popup is on top is all that counts.
    const Case cases[] = {{true, true, UIManager::ZoomIn, true},
                          {true, false, UIManager::ZoomIn, false},
                          {true, true, UIManager::StartBoost, false},
                          {false, true, UIManager::ZoomIn, false}};
    GameSession session;
    EnterLobby(session);
    UIManager* ui = UIManager::Instance();
    for (UIManager::ePopupType kind : {UIManager::ZoomIn, UIManager::StartBoost}) {
        auto* popup = GameObject::Create("StandIn", ui->mPopupParent->transform(), true)
                          ->AddComponent<PopUpBase>();
        popup->PopupType = kind;
        ui->AddPopUpUI(kind, popup);
    }
    for (const Case& c : cases) {
        const std::string name = std::string(c.game ? "game" : "main") +
                                 (c.continueData ? ", continued, " : ", new, ") +
                                 std::string(UIManager::PopupTypeName(c.top));
        // Travels only when the scene differs, so the three game cases share one visit and the
        // last goes back to the lobby.
        if (ActiveScene() != (c.game ? "game" : "main")) Travel(session, c.game);
        if (c.continueData)
            session.PrefsSetText("ContinueData", "2,0,0,0,0,0,0,0,0,0,0,0,0,4,0,0");
        else
            session.PrefsDelete("ContinueData");
        ui->OpenPopup(c.top, false);
        AdmobManager* ads = AdmobManager::Instance();
        // Hidden first, so that a banner seen afterwards can only have been brought back by the
        // end of the fade.
        ads->HideBannerAD();
        SceneHandler::Instance()->FadeComplete();
        session.Frames(1);
        // The same answer is asked of the manager's flag, the ad itself and the strip on screen,
        // which must agree.
        EXPECT_EQ(ads->isActiveBanner, c.banner) << name;
        EXPECT_EQ(ads->bottomBanner->IsVisible(), c.banner) << name;
        EXPECT_EQ(session.Find("LocalAdBanner/Strip").active, c.banner) << name;
        // Closed again so that the next case's popup is the one on top.
        ui->ClosePopupUI();
    }
}

TEST(SceneFlow, EveryFadeOutHidesTheBanner) {
    GameSession session;
    EnterLobby(session);
    AdmobManager* ads = AdmobManager::Instance();
    ads->ShowBannerAD();
    // No frame runs before the checks: the banner must be hidden within the call itself.
    SceneHandler::Instance()->FadeOut();
    EXPECT_FALSE(ads->isActiveBanner);
    EXPECT_FALSE(ads->bottomBanner->IsVisible());
}

TEST(SceneFlow, TheBannerMovesTheBoardsTopBarOnly) {
    struct Case {
        bool game;
        float shown;
    };
    const Case cases[] = {{true, -150}, {false, 0}};
    GameSession session;
    EnterLobby(session);
    for (const Case& c : cases) {
        // The session starts in the lobby and the game case returns there at its end, so the
        // second case needs no trip.
        if (c.game) Travel(session, true);
        // The scene's own top bar, or one made for the test where the scene has none.
        GameObject* bar = GameObject::Find("Canvas/SafeArea/Top");
        // Without a bar at this path the lobby case would have nothing to measure; with one, it
        // shows that the banner leaves it at 0.
        if (!bar) {
            GameObject* safeArea =
                GameObject::Create("SafeArea", GameObject::Find("Canvas")->transform(), true);
            bar = GameObject::Create("Top", safeArea->transform(), true);
        }
        // The cast is unchecked, so the bar must be an interface object, whose transform is a
        // RectTransform.
        auto* top = static_cast<engine::RectTransform*>(bar->transform());
        AdmobManager* ads = AdmobManager::Instance();
        ads->ShowBannerAD();
        EXPECT_FLOAT_EQ(top->anchoredPosition.y, c.shown) << c.game;
        ads->HideBannerAD();
        EXPECT_FLOAT_EQ(top->anchoredPosition.y, 0) << c.game;
        if (c.game) Travel(session, false);
    }
}

TEST(SceneFlow, TheLobbyLoadShowsAnInterstitialThatClosesLikeOnAPhone) {
    GameSession session;
    EnterLobby(session);
    EXPECT_EQ(session.State()["ad"], (json{{"format", "interstitial"}, {"closable", true}}));
    AdmobManager* ads = AdmobManager::Instance();
    EXPECT_TRUE(ads->isActiveInterstitialAd);
    EXPECT_EQ(session.Command("sounds")["music"], "None") << "the ad silences the game";
    // Tap returns the path of the object it hit, which shows that the ad's own button took the
    // press.
    EXPECT_EQ(session.Tap("ad:close"), "LocalAdScreen/Close");
    EXPECT_TRUE(session.State()["ad"].is_null());
    EXPECT_FALSE(ads->isActiveInterstitialAd);
    EXPECT_EQ(session.Command("sounds")["music"], "BGM_Title") << "and the lobby's music returns";
    session.Frames(2);
    EXPECT_TRUE(ads->IsSowIntersitialAD()) << "the next one is loaded at once";

    // The round trip brings a second lobby load and with it a second ad, this time to be closed by
    // the back key.
    Travel(session, true);
    Travel(session, false);
    ASSERT_FALSE(session.State()["ad"].is_null());
    session.Key("back");
    EXPECT_TRUE(session.State()["ad"].is_null()) << "the back key closes the ad";
    EXPECT_EQ(session.State()["popups"], json::array()) << "and nothing behind it";
}

TEST(SceneFlow, AnInterstitialThatIsNotReadyIsReplacedNotShown) {
    GameSession session;
    session.Frames(1);
    AdmobManager* ads = AdmobManager::Instance();
    engine::LocalAds::InterstitialAd* before = ads->interstitialAd.get();
    // Asked for after a single frame, before the first interstitial has loaded. Two more frames
    // are enough for its replacement to be ready.
    ads->ShowIntersititialAD();
    EXPECT_TRUE(session.State()["ad"].is_null());
    EXPECT_NE(ads->interstitialAd.get(), before) << "a fresh interstitial takes its place";
    EXPECT_FALSE(ads->IsSowIntersitialAD());
    session.Frames(2);
    EXPECT_TRUE(ads->IsSowIntersitialAD());
}

TEST(SceneFlow, MissingArtYieldsNothing) {
    GameSession session;
    EnterLobby(session);
    ResourceManager* art = ResourceManager::Instance();
    // One below the first stage and one past the last, as the seven stages are counted from 0.
    const int stages[] = {-1, 7};
    for (int stage : stages) {
        EXPECT_EQ(art->GetThumbnailImage(stage, false), nullptr) << stage;
        EXPECT_EQ(art->GetThumbnailImage(stage, true), nullptr) << stage;
        EXPECT_EQ(art->GetLandTile(stage), nullptr) << stage;
    }
    EXPECT_EQ(art->GetEffect(99), nullptr);
    EXPECT_EQ(art->GetUIImage("no such sprite"), nullptr);
    EXPECT_EQ(art->GetBIconImage("no such sprite"), nullptr);
}

TEST(SceneFlow, StartSelectsALevelAndLoadsTheBoard) {
    GameSession session;
    EnterLobby(session);
    // Too few or too many numbers, a stage or level out of range, a negative stage, letters, and a
    // signed number that a lenient parser would read as 2.
    const char* refused[] = {"start",      "start 2",   "start 7 0",   "start 0 3",
                             "start -1 0", "start a b", "start 1 2 3", "start 1 +2"};
    for (const char* line : refused) {
        EXPECT_TRUE(session.Command(line).contains("error")) << line;
        EXPECT_EQ(session.State()["loading"], false) << line;
    }

    EXPECT_EQ(session.Command("start 2 1"), (json{{"ok", true}}));
    StageManager* stages = StageManager::Instance();
    EXPECT_EQ(stages->iSelectStage, 2);
    EXPECT_EQ(stages->iSelectLevel, 1);
    EXPECT_EQ(stages->iClearGoal, 1024);
    EXPECT_EQ(session.State()["loading"], true);
    // These numbers come while a load is under way, so the command is refused and the selection
    // stays at stage 2.
    EXPECT_TRUE(session.Command("start 0 0").contains("error")) << "one change at a time";
    EXPECT_EQ(stages->iSelectStage, 2);

    ASSERT_TRUE(Trip(session).RunUntilSettled("game"));
    EXPECT_EQ(session.PrefsGet("ContinueStage").number, 2);
    EXPECT_EQ(session.PrefsGet("ContinueLevel").number, 1);
}

TEST(SceneFlow, WithoutFillTheLobbyLoadShowsNoAd) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("tilerise-ads-" + std::to_string(getpid()) + ".json");
    // Written before the session is made, because the session is given this file as its settings.
    std::ofstream(file) << R"({"adTestMode": false})";
    GameSession::Options options;
    options.settingsFile = file.string();
    GameSession session(options);
    // Turned off before the trip, so that the lobby load finds no interstitial to show and the
    // music is never silenced.
    engine::LocalAds::SetFill(false);
    EnterLobby(session);
    std::filesystem::remove(file);

    AdmobManager* ads = AdmobManager::Instance();
    EXPECT_FALSE(ads->isTest);
    EXPECT_EQ(ads->interstitialAd->unitId(), "tilerise-interstitial-test") << "from the settings";
    EXPECT_TRUE(ads->interstitialAd->lastRequest().testDevices.empty());
    EXPECT_TRUE(session.State()["ad"].is_null());
    EXPECT_FALSE(ads->isActiveInterstitialAd);
    EXPECT_EQ(session.Command("sounds")["music"], "BGM_Title");
}
