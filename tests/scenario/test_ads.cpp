// Advertising as the player meets it: the start booster and the warning popup's delivery paid
// by rewarded videos, what a video closed early or asked for twice pays, the interstitial's
// frequency cap, loads that fail, the native ad on the warning popup, the shop, and input
// under a full-screen ad.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BoardTest.h"
#include "app/SceneHandler.h"
#include "app/UIManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/BoxCollider.h"
#include "engine/sdk/LocalAds.h"
#include "harness/Flow.h"
#include "harness/GameSession.h"
#include "services/AdmobManager.h"
#include "services/WarningPopUp.h"

using boardtest::Cells;
using boardtest::FromRows;
using boardtest::GridOf;
using boardtest::kStuck;
using engine::LocalAds;
using flow::Popups;
using nlohmann::json;

namespace {

// Sets the length of the test videos and also the waits measured against it: half of it (1 second)
// must fall before the reward, and one second more than it (3 seconds) must fall after. Change it
// here, not in a single test.
constexpr int kVideoSeconds = 2;

// An unfinished game with room to move.
const Cells kOpen = FromRows({{{0, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 4, 0}, {0, 0, 0, 0}}});

GameSession::Options AdOptions(const json& extra = json::object()) {
    GameSession::Options options;
    options.settings["adRewardedSeconds"] = kVideoSeconds;
    // Merged last, so a key a test passes in replaces the default of the same name; other keys are
    // simply added.
    options.settings.update(extra);
    return options;
}

// The tests read a null here as "no full-screen ad is showing", and otherwise look at its format
// and closable fields.
json Ad(GameSession& session) { return session.State()["ad"]; }

AdmobManager* Ads() { return AdmobManager::Instance(); }

// Runs until the rewarded video on screen has raised its reward (still on screen).
bool WatchToTheEnd(GameSession& session) {
    // The limit is counted in frames: (2 + 1) * 60 = 180, which at sixty frames a second is one
    // second longer than the video. The run stops on isRewarded, so the caller still has to close
    // the video.
    return flow::RunUntil(
        session, [] { return Ads()->isRewarded; }, (kVideoSeconds + 1) * 60);
}

// A rewarded call whose payout counts its runs.
void AskForVideo(int& payouts) {
    // The manager has one callback slot, so a second call replaces the first caller's payout even
    // while a video is open. The counter is captured by reference and must outlive any payout. The
    // slot is filled before the show, so that the video has its payout from the start.
    Ads()->rewardCallback = [&payouts] { ++payouts; };
    Ads()->ShowRewardAD();
}

// Catches the engine's log lines for the life of the object.
struct LogCatcher {
    std::vector<std::string> lines;
    // The sink holds this object's address, so a catcher must stay where it was built; a copy or a
    // move would leave the sink writing to the old one.
    LogCatcher() {
        engine::SetLogSink(
            [this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    // Clears the sink rather than putting back an earlier one, so two catchers must not overlap in
    // time. Without this the log would write into a destroyed vector.
    ~LogCatcher() { engine::SetLogSink(nullptr); }
    // Counts lines that contain the text, not occurrences: a line holding it twice counts once.
    int Count(const std::string& part) const {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) {
            return l.find(part) != std::string::npos;
        }));
    }
};

// A new game of the stage and level, with its interstitial closed and its start-booster offer
// open.
void NewGameWithOffer(GameSession& session, int stage, int level) {
    boardtest::StartBoard(session, stage, level);
    // A fatal assertion in a helper returns from the helper alone, so a test calling this one runs
    // on after a failure here. The comparison covers the whole list, so an extra popup fails it
    // too.
    ASSERT_EQ(Popups(session), json({"StartBoost"}));
}

}  // namespace

TEST(StartBooster, AWatchedVideoTurnsTheFirstTileIntoHalfTheGoal) {
    GameSession session(AdOptions());
    NewGameWithOffer(session, 0, 0);
    const Cells before = GridOf(session.State());
    EXPECT_EQ(session.Find("popup:StartBoost/thumbnail/Text").text, "32");
    EXPECT_EQ(session.Find("popup:StartBoost/Desc").text, flow::Msg(session, "StartAd"));

    session.Tap("popup:StartBoost/ads_button");
    ASSERT_EQ(Ad(session), (json{{"format", "rewarded"}, {"closable", true}}));
    EXPECT_EQ(session.Command("sounds")["music"], "None") << "the video silences the game";
    ASSERT_TRUE(WatchToTheEnd(session));
    // WatchToTheEnd stops with the reward raised and the video still open, which is the moment to
    // see that the reward by itself has not touched the board.
    EXPECT_EQ(GridOf(session.State()), before) << "nothing is paid while the video is open";
    EXPECT_EQ(session.Tap("ad:close"), "LocalAdScreen/Close");
    session.Frames(3);

    const json after = session.State();
    EXPECT_EQ(after["popups"], json::array());
    const Cells grid = GridOf(after);
    int halves = 0, changed = 0;
    // One 32 and one changed cell would also fit a new 32 put into an empty cell. The count of two
    // tiles below rules that out for a board that starts with two, leaving the replaced tile as
    // the explanation.
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) {
            halves += grid[x][y] == 32;
            changed += grid[x][y] != before[x][y];
        }
    EXPECT_EQ(halves, 1) << after.dump();
    EXPECT_EQ(changed, 1) << "the starting tile itself became the building";
    EXPECT_EQ(boardtest::Tiles(grid), 2);
}

TEST(StartBooster, ShowsHalfTheGoalAndClosingLeavesTheTiles) {
    struct Case {
        int stage, level;
        const char* shown;
    };
    // Goals of 64, 2048 and 65536, halved. Each case gets its own session, so no popup or board
    // carries over from the one before.
    for (const Case& c : {Case{0, 0, "32"}, Case{3, 1, "1024"}, Case{6, 2, "32768"}}) {
        SCOPED_TRACE(c.shown);
        GameSession session(AdOptions());
        NewGameWithOffer(session, c.stage, c.level);
        EXPECT_EQ(session.Find("popup:StartBoost/thumbnail/Text").text, c.shown);
        const Cells before = GridOf(session.State());
        session.Tap("popup:StartBoost/close_button");
        session.Frames(3);
        EXPECT_EQ(Popups(session), json::array());
        EXPECT_EQ(GridOf(session.State()), before);
    }
}

// A payout needs both a close and a reward, and each is remembered in its own flag. The first
// video leaves isAdClosed set with no reward; that flag lasts into the second video, so the second
// reward finds its close already there and pays without waiting for a new one.
TEST(RewardedCall, AVideoClosedEarlyPaysNothingAndTheNextPaysTheFrameAfterItsReward) {
    GameSession session(AdOptions());
    ASSERT_TRUE(flow::EnterLobby(session));
    int first = 0, second = 0;
    AskForVideo(first);
    ASSERT_EQ(Ad(session)["format"], "rewarded");
    // Divided by 2.0 to keep fractions if the length becomes odd. Now it gives 1 second of the 2,
    // well before the reward.
    session.Wait(kVideoSeconds / 2.0);
    session.Tap("ad:close");
    // Three more seconds go past the point where the closed video would have ended, so a reward
    // that still arrived late would show up in the checks below.
    session.Wait(kVideoSeconds + 1);
    EXPECT_EQ(first, 0) << "closed before its end, a video pays nothing";
    EXPECT_TRUE(Ads()->isAdClosed) << "the close is remembered";
    EXPECT_FALSE(Ads()->isRewarded);

    ASSERT_TRUE(Ads()->rewardBasedViedoAd->IsLoaded()) << "the next video loaded on the close";
    AskForVideo(second);
    ASSERT_TRUE(WatchToTheEnd(session));
    EXPECT_EQ(second, 0) << "the reward event itself pays nothing";
    // Exactly one frame: the reward event sets a flag, and the payout is run by a later update,
    // not inside the event.
    session.Frames(1);
    EXPECT_EQ(second, 1) << "the remembered close lets the reward pay in the next frame";
    EXPECT_FALSE(Ad(session).is_null()) << "while the video is still on screen";
    // This close comes after the payout has run, so it checks that a late close does not pay a
    // second time.
    session.Tap("ad:close");
    session.Wait(1);
    EXPECT_EQ(second, 1) << "a payout never runs twice";
    EXPECT_EQ(first, 0);
}

// The second request takes over the callback slot while the first video is showing. One video is
// watched and one close empties the screen, so the second request neither stacked another video
// nor kept the first caller's payout.
TEST(RewardedCall, TwoCallsInARowPayOnlyTheSecondCallerOnce) {
    GameSession session(AdOptions());
    ASSERT_TRUE(flow::EnterLobby(session));
    int first = 0, second = 0;
    AskForVideo(first);
    AskForVideo(second);
    ASSERT_TRUE(WatchToTheEnd(session));
    session.Tap("ad:close");
    session.Wait(1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(Ad(session).is_null());

    // The flags are spent: another frame or close pays nothing more.
    session.Wait(kVideoSeconds + 1);
    EXPECT_EQ(second, 1);
}

TEST(RewardedCall, WithoutFillNothingShowsALoadStartsAndEveryFailureIsTraced) {
    // Declared before the session so that it hears the loads made while the game starts, and is
    // destroyed after it, so lines logged during shutdown still have a live catcher.
    LogCatcher log;
    GameSession session(AdOptions({{"adLoadError", "No fill (test)"}}));
    ASSERT_TRUE(flow::EnterLobby(session));
    for (const char* format : {"banner", "interstitial", "rewarded", "native"})
        EXPECT_GE(log.Count(std::string("ads: ") + format + " load"), 1) << format;
    EXPECT_TRUE(Ad(session).is_null()) << "no interstitial without fill";

    int payouts = 0;
    // Taken after the lobby's own failed loads, so the difference of one below belongs to this
    // request.
    const int traced = log.Count("ads: rewarded load");
    AskForVideo(payouts);
    EXPECT_TRUE(Ad(session).is_null()) << "nothing shows";
    // The failed load is reported in the frames after the request, so the log is read after two of
    // them.
    session.Frames(2);
    EXPECT_EQ(log.Count("ads: rewarded load"), traced + 1) << "but a load was asked for";
    EXPECT_EQ(payouts, 0);

    // The game goes on: a new game, its start booster offer, and a button that answers nothing.
    NewGameWithOffer(session, 0, 0);
    session.Tap("popup:StartBoost/ads_button");
    session.Frames(2);
    EXPECT_TRUE(Ad(session).is_null());
    EXPECT_EQ(Popups(session), json({"StartBoost"})) << "the offer stays available";
    EXPECT_TRUE(session.Find("popup:StartBoost/ads_button").active);
    session.Tap("popup:StartBoost/close_button");
    // A turn that ends in waitingForInput shows that the failed video left the board playable.
    EXPECT_EQ(boardtest::KeyTurn(session, "up")["gameState"], "waitingForInput");
}

// Expects exactly 4 of 8 at 50 percent, not about 4, so the fill has to follow a regular pattern
// rather than chance. A random fill would make this test fail now and then.
TEST(AdNetwork, TheFillRateIsSpreadOverTheLoads) {
    GameSession session(AdOptions({{"adFillPercent", 50}}));
    session.Frames(2);
    std::vector<std::unique_ptr<LocalAds::InterstitialAd>> ads;
    for (int i = 0; i < 8; ++i) {
        // Held by pointer so that each ad keeps its address while the vector grows and its load is
        // still pending.
        ads.push_back(std::make_unique<LocalAds::InterstitialAd>(LocalAds::kTestInterstitialId));
        ads.back()->LoadAd({});
    }
    // Loads are answered in later frames; IsLoaded read straight after LoadAd would be too early.
    session.Frames(2);
    const auto filled =
        std::count_if(ads.begin(), ads.end(), [](auto& a) { return a->IsLoaded(); });
    EXPECT_EQ(filled, 4);
}

TEST(Interstitial, EveryGameStartShowsOneButNeverOverAnother) {
    GameSession session(AdOptions());
    ASSERT_TRUE(flow::EnterLobby(session));
    for (int game = 0; game < 3; ++game) {
        SCOPED_TRACE(game);
        session.Command("start 0 0");
        ASSERT_TRUE(flow::RunUntilSettled(session, "game"));
        ASSERT_TRUE(flow::RunUntil(
            session, [&] { return !Ad(session).is_null(); }, 60));
        EXPECT_EQ(Ad(session)["format"], "interstitial");

        // Asked again while it shows: the same ad stays, and closes once.
        LocalAds::InterstitialAd* showing = Ads()->interstitialAd.get();
        // Comparing the pointer before and after shows that the ad was not replaced; its format
        // alone could not tell a new interstitial from the old one.
        Ads()->ShowIntersititialAD();
        EXPECT_EQ(Ads()->interstitialAd.get(), showing);
        EXPECT_TRUE(Ads()->isActiveInterstitialAd);
        EXPECT_EQ(session.Command("sounds")["music"], "None");
        ASSERT_TRUE(flow::CloseAd(session));
        EXPECT_TRUE(Ad(session).is_null());
        EXPECT_FALSE(Ads()->isActiveInterstitialAd);
        flow::DeclineStartBoost(session);
        SceneHandler::Instance()->LoadMain();
        ASSERT_TRUE(flow::RunUntilSettled(session, "main"));
        // The result is ignored on purpose: an ad may or may not be showing in the lobby, and the
        // next round has to begin without one.
        flow::CloseAd(session);
    }
}

TEST(Interstitial, TheCapAllowsOneInItsTimeOfPlay) {
    GameSession session(AdOptions({{"adInterstitialCapSeconds", 30}}));
    // The lobby's ad is left open here because its showing is what starts the cap under test.
    ASSERT_TRUE(flow::EnterLobby(session, /*closeAd=*/false));
    ASSERT_EQ(Ad(session)["format"], "interstitial") << "the first one shows";
    flow::CloseAd(session);

    session.Command("start 0 0");
    ASSERT_TRUE(flow::RunUntilSettled(session, "game"));
    // Thirty frames are about half a second, far inside the cap of 30 seconds, yet long enough for
    // an ad due at the game's start to appear.
    session.Frames(30);
    EXPECT_TRUE(Ad(session).is_null()) << "a game start a moment later shows none";
    flow::DeclineStartBoost(session);

    // Waits the full cap on top of the time already played, so the result does not depend on how
    // long the game took to start.
    session.Wait(30);
    EXPECT_TRUE(Ads()->IsSowIntersitialAD()) << "once the cap has run out, one is ready";
    Ads()->ShowIntersititialAD();
    EXPECT_EQ(Ad(session)["format"], "interstitial");
}

TEST(Interstitial, ComingBackAfterTwentyMinutesUnderAShowingAdAddsNone) {
    GameSession session(AdOptions());
    boardtest::StartBoard(session, 0, 0, kOpen, /*closeAd=*/false);
    ASSERT_TRUE(flow::RunUntil(
        session, [&] { return !Ad(session).is_null(); }, 60));
    LocalAds::InterstitialAd* showing = Ads()->interstitialAd.get();
    engine::World::ApplicationPause(true);
    session.Frames(1);
    // The clock jumps while the game is paused, so on resuming it sees an absence of thirty
    // minutes, beyond the twenty of the test's name. The frames on either side let the pause and
    // the return be handled.
    session.Clock("+30m");
    engine::World::ApplicationPause(false);
    session.Frames(1);
    EXPECT_EQ(Ads()->interstitialAd.get(), showing);
    ASSERT_TRUE(flow::CloseAd(session));
    EXPECT_TRUE(Ad(session).is_null()) << "one close leaves no ad behind";
}

// A stuck board's question, with its delivery for a video.
class WarningAds : public ::testing::Test {
protected:
    // A move on the stuck board raises the question. GoogleTest skips the test body after a fatal
    // failure in SetUp, so the tests can use the warning pointer without checking it again.
    void SetUp() override {
        boardtest::StartBoard(session, 0, 0, kStuck);
        ASSERT_EQ(boardtest::KeyTurn(session, "up")["gameState"], "warning");
        ASSERT_EQ(Popups(session), json({"Warning"}));
        warning = dynamic_cast<WarningPopUp*>(
            UIManager::Instance()->PopUpList().at(UIManager::Warning).Get());
        ASSERT_NE(warning, nullptr);
    }
    // The delivery button's video, watched to its end and closed.
    void EarnDelivery() {
        session.Tap("popup:Warning/AdGroup_Reward/button");
        ASSERT_EQ(Ad(session)["format"], "rewarded");
        ASSERT_TRUE(WatchToTheEnd(session));
        session.Tap("ad:close");
        // The payout that opens the delivery runs in a frame after the close, so callers find the
        // popup already there.
        session.Frames(2);
    }
    // GoogleTest builds a new fixture for each test, so each one has its own session, already
    // running when SetUp begins. The popup belongs to the game; the pointer below merely refers to
    // it.
    GameSession session{AdOptions()};
    WarningPopUp* warning = nullptr;
};

TEST_F(WarningAds, OneDeliveryPerOpeningAndItsButtonsRestUnderIt) {
    ASSERT_TRUE(session.Find("popup:Warning/AdGroup_Reward/button").active);
    EarnDelivery();
    EXPECT_EQ(Popups(session), json({"Warning", "Delivery"}));
    EXPECT_FALSE(session.Find("popup:Warning/AdGroup_Reward/button").active)
        << "one delivery per opening";

    // Under the delivery popup the question does not answer, nor does the ad's card.
    EXPECT_TRUE(Ads()->isDeleveryEnabled);
    // The popup needs a frame to follow the flag and switch its colliders off.
    session.Frames(1);
    EXPECT_FALSE(warning->coliderMain->enabled());
    EXPECT_FALSE(warning->coliderAction->enabled());
    // The handlers are called directly because the disabled colliders would stop a tap first. This
    // checks that the handlers themselves refuse while the delivery is open.
    warning->OnClick_Continue();
    warning->OnClick_Giveup();
    EXPECT_EQ(Popups(session), json({"Warning", "Delivery"}));
    EXPECT_EQ(session.State()["gameState"], "warning");

    // The delivery closes: the card answers again, the button stays away until a new opening.
    UIManager::Instance()->ClosePopupUI();
    // Clears the flag by hand after closing the popup, then runs a frame so that the card can
    // switch its colliders back on.
    Ads()->isDeleveryEnabled = false;
    session.Frames(1);
    EXPECT_TRUE(warning->coliderMain->enabled());
    EXPECT_FALSE(session.Find("popup:Warning/AdGroup_Reward/button").active);
    session.Tap("popup:Warning/continue/button");
    session.Frames(1);
    EXPECT_EQ(session.State()["gameState"], "waitingForBoost");
    UIManager::Instance()->OpenPopup(UIManager::Warning, true);
    EXPECT_TRUE(session.Find("popup:Warning/AdGroup_Reward/button").active) << "a new opening";
}

TEST_F(WarningAds, GivingUpAfterADeliveryEndsInTheGameOver) {
    EarnDelivery();
    UIManager::Instance()->ClosePopupUI();
    Ads()->isDeleveryEnabled = false;
    session.Tap("popup:Warning/giveup/button");
    EXPECT_EQ(Popups(session), json({"GameOver"}));
    EXPECT_EQ(session.State()["gameState"], "over");
}

TEST_F(WarningAds, TheNativeAdFillsTheCardOnceAndCountsTapsOnItsParts) {
    session.Frames(1);
    const LocalAds::NativeAd* ad = Ads()->nativeAd.get();
    ASSERT_NE(ad, nullptr);
    // The flag marks an ad waiting to be used, not whether one exists: the popup has taken it,
    // while nativeAd still points to it for the checks below.
    EXPECT_FALSE(Ads()->isLoadedNativeAd) << "consumed by the popup";
    EXPECT_FALSE(ad->GetHeadlineText().empty());
    EXPECT_EQ(session.Find("popup:Warning/AdGroup_Native/HeadlineText").text,
              ad->GetHeadlineText());
    EXPECT_EQ(session.Find("popup:Warning/AdGroup_Native/BodyText").text, ad->GetBodyText());
    EXPECT_EQ(session.Find("popup:Warning/AdGroup_Native/go_button/CallToActionText").text,
              flow::Msg(session, "AdPlay"));
    EXPECT_EQ(session.Find("popup:Warning/AdGroup_Native/AdChoicesLogoTexture").sprite,
              "AdChoices");
    // A house ad: another city than the one being played.
    EXPECT_NE(ad->GetHeadlineText(), flow::Msg(session, "Mode1"));

    session.Tap("popup:Warning/AdGroup_Native/HeadlineText");
    EXPECT_EQ(ad->clicks(), 1);
    // The same tap is repeated with a message popup on top. The count staying at 1 shows that the
    // cover, not the card, took the press.
    UIManager::Instance()->OpenMsgPopup_OneBtn("warning");
    session.Frames(1);
    session.Tap("popup:Warning/AdGroup_Native/HeadlineText");
    EXPECT_EQ(ad->clicks(), 1) << "covered, the card takes no click";
}

TEST(Shop, PlaysItsMusicTakesTheBannerOffTheBoardAndSellsADeliveryForAVideo) {
    GameSession session(AdOptions());
    ASSERT_TRUE(flow::EnterLobby(session));
    ASSERT_TRUE(session.Find("Canvas/SafeArea/Bottom/buttons/shop").active)
        << "the lobby offers the shop once it has its template";
    UIManager::Instance()->OpenPopup(UIManager::Shop, true);
    EXPECT_EQ(session.Command("sounds")["music"], "BGM_Store");
    EXPECT_EQ(session.Find("popup:Shop/Top/topBG/title").text, flow::Msg(session, "AdShop"));
    session.Tap("popup:Shop/Top/topBG/close_button");
    EXPECT_EQ(Popups(session), json::array());
    EXPECT_EQ(session.Command("sounds")["music"], "BGM_Title");
    EXPECT_FALSE(Ads()->isActiveBanner) << "the lobby's banner is left alone";

    boardtest::StartBoard(session, 0, 0, kOpen);
    session.Wait(1);  // the fade in ends with the banner
    ASSERT_TRUE(Ads()->isActiveBanner);
    UIManager::Instance()->OpenPopup(UIManager::Shop, true);
    // Opening the shop hides the banner and closing it brings it back. The lobby part above has no
    // active banner, so there the shop must not switch one on.
    EXPECT_FALSE(Ads()->isActiveBanner);
    session.Tap("popup:Shop/Top/topBG/reward_ad");
    ASSERT_TRUE(WatchToTheEnd(session));
    session.Tap("ad:close");
    session.Frames(2);
    EXPECT_EQ(Popups(session), json({"Shop", "Delivery"}));
    // Closes the delivery on top and leaves the shop open, whose own close button is pressed next.
    UIManager::Instance()->ClosePopupUI();
    Ads()->isDeleveryEnabled = false;
    session.Tap("popup:Shop/Top/topBG/close_button");
    EXPECT_TRUE(Ads()->isActiveBanner) << "back on the board, the banner returns";
}

TEST(InputUnderAds, NothingUnderARewardedVideoTakesInput) {
    GameSession session(AdOptions());
    NewGameWithOffer(session, 0, 0);
    const Cells before = GridOf(session.State());
    session.Tap("popup:StartBoost/ads_button");
    ASSERT_EQ(Ad(session)["format"], "rewarded");
    for (const char* key : {"up", "down", "left", "right"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(GridOf(boardtest::KeyTurn(session, key)), before);
    }
    // rfind with position 0 can match just at the start, so this asks whether the answer begins
    // with LocalAdScreen.
    EXPECT_NE(session.Tap("popup:StartBoost/close_button").rfind("LocalAdScreen", 0),
              std::string::npos)
        << "a press on the popup under the video lands on the video";
    EXPECT_EQ(Popups(session), json({"StartBoost"}));
    // A single press, so the checks below show that the video used it up and did not pass it on to
    // the popup.
    session.Key("back");
    EXPECT_TRUE(Ad(session).is_null()) << "the back key closes the video";
    EXPECT_EQ(Popups(session), json({"StartBoost"})) << "and nothing behind it";
}

TEST(RewardedInterstitial, LoadsShowsWithItsCountdownAndIsKept) {
    GameSession session(AdOptions());
    ASSERT_TRUE(flow::EnterLobby(session));
    EXPECT_EQ(Ads()->rewardedInterstitialAd, nullptr) << "none is loaded at start";
    // With nothing loaded, showing must leave the screen empty, not fail.
    Ads()->ShowRewardedInterstitialAd();
    EXPECT_TRUE(Ad(session).is_null());

    Ads()->LoadRewardedIntersititialAd();
    session.Frames(2);
    ASSERT_NE(Ads()->rewardedInterstitialAd, nullptr);
    EXPECT_EQ(Ads()->rewardedInterstitialAd->unitId(), LocalAds::kTestRewardedInterstitialId);
    Ads()->ShowRewardedInterstitialAd();
    EXPECT_EQ(Ad(session), (json{{"format", "rewardedInterstitial"}, {"closable", true}}));
    // More than 1.5 of the 2 seconds must remain, which leaves room for a little time to pass
    // after the show. The wait of 2.5 seconds then runs past the end, where the countdown has to
    // rest at exactly 0.
    EXPECT_GT(LocalAds::RewardSecondsLeft(), kVideoSeconds - 0.5);
    session.Wait(kVideoSeconds + 0.5);
    EXPECT_EQ(LocalAds::RewardSecondsLeft(), 0);
    session.Tap("ad:close");
    EXPECT_TRUE(Ad(session).is_null());
    EXPECT_NE(Ads()->rewardedInterstitialAd, nullptr) << "kept after it was shown";
    EXPECT_EQ(Ads()->rewardCallback, nullptr) << "it pays nothing through the rewarded call";
}
