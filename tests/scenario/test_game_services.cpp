// The game-services platform as the game uses it: the signed-in player, achievements by the
// buildings shown, a leaderboard post per merge, its own screens from the lobby, and the cloud
// backup and restore of the settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "../unit/ScratchDir.h"
#include "AttendedToday.h"
#include "BoardTest.h"
#include "engine/sdk/LocalGameServices.h"
#include "harness/Flow.h"
#include "harness/GameSession.h"
#include "progression/BoosterManager.h"
#include "saves/SocialManager.h"

using boardtest::FromRows;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

const char* const kValues[] = {"64",   "128",  "256",   "512",   "1024", "2048",
                               "4096", "8192", "16384", "32768", "65536"};

json Services(GameSession& session) { return session.State()["services"]; }

// Stage index 1's leaderboard as the platform knows it.
std::string SecondStageBoard() { return SocialManager::Instance()->LeaderboardIds()[1]; }

// The achievements reported so far, by value.
std::vector<std::string> Unlocked(GameSession& session) {
    std::vector<std::string> values;
    const json achievements = Services(session)["achievements"];
    const auto& ids = SocialManager::Instance()->AchievementIds();
    for (size_t i = 0; i < ids.size(); ++i)
        if (achievements.contains(ids[i]) && achievements[ids[i]]["progress"] == 100.0)
            values.push_back(kValues[i]);
    return values;
}

// The platform answers from a thread of its own, in whatever frame its files are done: each
// frame here first waits for the answers under way, so the test does not race the disk.
bool RunUntilServed(GameSession& session, const std::function<bool()>& done) {
    return flow::RunUntil(
        session,
        [&] {
            engine::LocalGameServices::Flush();
            return done();
        },
        30);
}

// Makes the game-services manager (it signs the player in) and waits for the sign-in.
void SignIn(GameSession& session) {
    SocialManager::Instance();
    ASSERT_TRUE(RunUntilServed(session, [&] { return Services(session)["signedIn"] == true; }));
}

// Confirms the message popup on top.
void Confirm(GameSession& session) {
    ASSERT_TRUE(flow::IsOpen(session, "Msg"));
    const std::string hit = session.Tap("popup:Msg/Button/2_Button/OK");
    ASSERT_NE(hit.find("2_Button/OK"), std::string::npos) << hit;
}

// Runs frames until the one-button answer of a cloud operation is up; returns its text.
std::string Outcome(GameSession& session) {
    RunUntilServed(session, [&] { return flow::IsOpen(session, "Msg"); });
    const std::string text = session.Find("popup:Msg/Text/disc").text.value_or("");
    session.Tap("popup:Msg/Button/1_Button/OK");
    return text;
}

}  // namespace

TEST(GameServices, ThePlayerIsSignedInWithTheSameIdEveryRun) {
    // The manager signs the player in when it is first used.
    GameSession session;
    today::EnterLobby(session);
    SignIn(session);
    const std::string id = Services(session)["userId"];
    EXPECT_TRUE(engine::LocalGameServices::IsValidSavedGameName(id + "_DATA")) << id;
    session.Restart();
    today::EnterLobby(session);
    SignIn(session);
    EXPECT_EQ(Services(session)["userId"], id);
}

TEST(GameServices, AchievementsFollowTheBuildingsShownUpToTheirValue) {
    struct Case {
        int value;
        size_t unlocked;
    };
    const Case cases[] = {{32, 0}, {64, 1}, {512, 4}, {1000, 4}, {65536, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        GameSession session;
        session.Frames(1);
        SocialManager::Instance()->UnlockAchievement(c.value);
        const std::vector<std::string> unlocked = Unlocked(session);
        EXPECT_EQ(unlocked.size(), c.unlocked);
        EXPECT_EQ(Services(session)["achievements"].size(), c.unlocked) << "nothing above";
    }
    // On the board: a 256 set up and a merge into a 512 report the thresholds they reach,
    // and a later run still knows them.
    GameSession session;
    today::StartBoard(session, 3, 0,
                      FromRows({{{256, 256, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}}));
    EXPECT_EQ(Unlocked(session), (std::vector<std::string>{"64", "128", "256"}));
    boardtest::KeyTurn(session, "left");
    EXPECT_EQ(Unlocked(session), (std::vector<std::string>{"64", "128", "256", "512"}));
    session.Restart();
    RunUntilServed(session, [&] { return Unlocked(session).size() == 4; });
    EXPECT_EQ(Unlocked(session), (std::vector<std::string>{"64", "128", "256", "512"}));
}

TEST(GameServices, EveryMergePostsTheRunningScoreToTheStagesLeaderboard) {
    GameSession session;
    today::StartBoard(session, 1, 0,
                      FromRows({{{2, 2, 4, 4}, {8, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}}));
    EXPECT_FALSE(Services(session)["leaderboards"].contains(SecondStageBoard()));
    json state = boardtest::KeyTurn(session, "left");  // 2+2 and 4+4: one post per merge
    json board = Services(session)["leaderboards"][SecondStageBoard()];
    EXPECT_EQ(board["reports"], 2);
    EXPECT_EQ(board["last"], state["score"]);
    EXPECT_EQ(board["best"], 12);
    const int before = board["reports"];
    boardtest::KeyTurn(session, "down");  // moves whatever it can; posts only for merges
    board = Services(session)["leaderboards"][SecondStageBoard()];
    EXPECT_GE(board["reports"].get<int>(), before);
    EXPECT_EQ(Services(session)["leaderboards"].size(), 1u) << "no other stage's board";

    SocialManager::Instance()->ReportRanking(7, 100);
    SocialManager::Instance()->ReportRanking(-1, 100);
    EXPECT_EQ(Services(session)["leaderboards"].size(), 1u);
    // A lower score is posted but keeps the best.
    const json best = board["best"];
    SocialManager::Instance()->ReportRanking(1, 4);
    board = Services(session)["leaderboards"][SecondStageBoard()];
    EXPECT_EQ(board["best"], best);
    EXPECT_EQ(board["last"], 4);
}

TEST(GameServices, TheLobbyButtonsOpenThePlatformsScreensOverTheLobby) {
    GameSession session;
    today::EnterLobby(session);
    SocialManager::Instance()->UnlockAchievement(128);
    const struct {
        const char* button;
        const char* screen;
    } cases[] = {{"achievement", "achievements"}, {"Ranking", "leaderboards"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        const std::string button =
            std::string("Canvas/SafeArea/Bottom/buttons/") + c.button + "/frame/Image";
        session.Tap(button);
        EXPECT_EQ(Services(session)["screen"], c.screen);
        // Nothing behind it answers: the gallery button is covered.
        session.Tap("Canvas/SafeArea/Bottom/buttons/gallery/frame/Image");
        EXPECT_EQ(flow::Popups(session), json::array());
        session.Tap("services:close");
        EXPECT_TRUE(Services(session)["screen"].is_null());
        session.Tap(button);
        session.Key("back");
        EXPECT_TRUE(Services(session)["screen"].is_null()) << "the back key closes it";
        EXPECT_EQ(flow::Popups(session), json::array()) << "and only it";
    }
    session.Tap("Canvas/SafeArea/Bottom/buttons/achievement/frame/Image");
    EXPECT_TRUE(session.Find("LocalAchievements/Panel/Row1/Icon").exists);
    EXPECT_EQ(session.Find("LocalAchievements/Panel/Row1/Icon").sprite, "icon_trophy");
    EXPECT_EQ(session.Find("LocalAchievements/Panel/Row2/Icon").sprite, "icon_lock");
    EXPECT_EQ(session.Find("LocalAchievements/Panel/Row2/Title").text, "256");
}

TEST(GameServices, BackupThenRestoreOnAFreshInstallBringsTheProgressBack) {
    ScratchDir folder;
    GameSession::Options options;
    options.dataDir = folder.Path().string();
    std::string levels;
    {
        GameSession first(options);
        today::EnterLobby(first);
        first.PrefsSetText("GALLERY_UNLOCK__DATA", "true,true,false");
        first.PrefsSetInt("Boost_2", 17);
        first.PrefsSetInt("BEST_SCORE_STAGE3", 4321);
        levels = first.PrefsGet("STAGE_CLEAR_DATA").text;
        ASSERT_FALSE(levels.empty());

        first.Tap("Canvas/SafeArea/Bottom/buttons/setting/frame/Image");
        first.Tap("popup:Setting/backup");
        Confirm(first);
        EXPECT_EQ(Outcome(first), flow::Msg(first, "CloudBackupDone"));
        const fs::path saved =
            folder.Path() / "gameservices" / "saves" / SocialManager::SavedGameName();
        ASSERT_TRUE(fs::exists(saved)) << saved;
        std::ifstream in(saved);
        const json record = json::parse(in);
        EXPECT_EQ(record["boost_2"], 17);
        EXPECT_EQ(record["galleryUnlockData"], "true,true,false");
        EXPECT_EQ(record["accessTime"], "");
    }
    // A fresh install: the game's store is gone, the platform's account stays.
    for (const fs::directory_entry& e : fs::directory_iterator(folder.Path()))
        if (e.path().filename() != "gameservices") fs::remove_all(e.path());
    GameSession second(options);
    today::EnterLobby(second);
    EXPECT_NE(second.PrefsGet("Boost_2").number, 17);
    EXPECT_FALSE(second.PrefsGet("BEST_SCORE_STAGE3").exists);

    // Declining changes nothing.
    second.Tap("Canvas/SafeArea/Bottom/buttons/setting/frame/Image");
    second.Tap("popup:Setting/restore");
    second.Tap("popup:Msg/Button/2_Button/Cancle");
    second.Frames(5);
    EXPECT_NE(second.PrefsGet("Boost_2").number, 17);

    second.Tap("popup:Setting/restore");
    Confirm(second);
    EXPECT_EQ(Outcome(second), flow::Msg(second, "CloudRestoreDone"));
    EXPECT_EQ(second.PrefsGet("Boost_2").number, 17);
    EXPECT_EQ(second.PrefsGet("BEST_SCORE_STAGE3").number, 4321);
    EXPECT_EQ(second.PrefsGet("STAGE_CLEAR_DATA").text, levels);
    EXPECT_EQ(BoosterManager::Instance()->arrBoostAmount[1], 17) << "the managers read it again";
    // The gallery keeps the restored flags: the next building adds to them.
    second.Key("back");
    today::StartBoard(second, 0, 0,
                      FromRows({{{8, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}}));
    const std::string gallery = second.PrefsGet("GALLERY_UNLOCK__DATA").text;
    EXPECT_EQ(gallery.substr(0, 20), "true,true,true,false") << gallery;
}

TEST(GameServices, ARestoreWithNothingUsableLeavesTheProgressAlone) {
    const struct {
        const char* name;
        std::string content;  // none: no saved game at all
        const char* message;
    } cases[] = {
        {"nothing saved yet", "", "CloudNone"},
        {"not a record", "not json", "CloudFailed"},
        {"an empty record", "{}", "CloudFailed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameSession session;
        today::EnterLobby(session);
        session.PrefsSetInt("Boost_1", 9);
        SignIn(session);
        const fs::path saved =
            fs::path(session.DataDir()) / "gameservices" / "saves" / SocialManager::SavedGameName();
        if (!c.content.empty()) {
            fs::create_directories(saved.parent_path());
            std::ofstream(saved) << c.content;
        }
        session.Tap("Canvas/SafeArea/Bottom/buttons/setting/frame/Image");
        session.Tap("popup:Setting/restore");
        Confirm(session);
        EXPECT_EQ(Outcome(session), flow::Msg(session, c.message));
        EXPECT_EQ(session.PrefsGet("Boost_1").number, 9);
    }
}

TEST(GameServices, ABackupThatCannotBeWrittenSaysSo) {
    GameSession session;
    today::EnterLobby(session);
    SignIn(session);
    // Where the saved games go stands a file: no saved game can be written there.
    const fs::path saves = fs::path(session.DataDir()) / "gameservices" / "saves";
    fs::remove_all(saves);
    std::ofstream(saves) << "in the way";
    session.Tap("Canvas/SafeArea/Bottom/buttons/setting/frame/Image");
    session.Tap("popup:Setting/backup");
    Confirm(session);
    EXPECT_EQ(Outcome(session), flow::Msg(session, "CloudFailed"));
    EXPECT_EQ(flow::Popups(session), json::array({"Setting"})) << "back in the settings";
}
