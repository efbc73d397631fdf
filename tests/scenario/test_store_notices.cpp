// What the player is told about the store, as popups on screen: that progress is not being
// saved when writes keep failing (once, however long they fail), that a damaged file was
// repaired, and that a read-only one keeps nothing (once each).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "../unit/PermissionsHold.h"
#include "../unit/ScratchDir.h"
#include "BoardTest.h"
#include "engine/storage/FaultVfs.h"
#include "engine/storage/PlayerPrefs.h"
#include "harness/Flow.h"
#include "harness/GameSession.h"

using engine::FaultVfs;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

// The text of the message popup on top, or empty when none is open.
std::string MessageShown(GameSession& game) {
    if (!flow::IsOpen(game, "Msg")) return {};
    return game.Find("popup:Msg/Text/disc").text.value_or("");
}

// Frames (and a move now and then, so that there is something to save) until the message
// shows or the time is up; whether it showed.
bool PlayUntilShown(GameSession& game, const std::string& message, Clock::duration limit) {
    static const char* const kKeys[] = {"up", "left", "down", "right"};
    const Clock::time_point until = Clock::now() + limit;
    for (int i = 0; Clock::now() < until; ++i) {
        if (MessageShown(game) == message) return true;
        // Whatever else opens (an offer at the start of a level) is closed as a player would.
        if (!flow::Popups(game).empty())
            game.Key("back");
        else if (!boardtest::Transient(game.State()))
            game.Key(kKeys[i % 4]);
        game.Frames(5);
    }
    return MessageShown(game) == message;
}

// Counts the frames at which the message is (newly) on screen over a stretch of play.
int TimesShown(GameSession& game, const std::string& message, Clock::duration stretch) {
    int shown = 0;
    bool was = false;
    const Clock::time_point until = Clock::now() + stretch;
    for (int i = 0; Clock::now() < until; ++i) {
        const bool is = MessageShown(game) == message;
        if (is && !was) ++shown;
        if (is) game.Tap("popup:Msg/Button/1_Button/OK");
        was = is;
        game.Key(i % 2 ? "left" : "right");
        game.Frames(5);
    }
    return shown;
}

TEST(StoreNotices, SavingThatKeepsFailingIsToldOnce) {
    ASSERT_TRUE(FaultVfs::Install());
    GameSession game;
    boardtest::StartBoard(game, 6, 2);
    const std::string notice = flow::Msg(game, "SaveFailed");
    ASSERT_FALSE(notice.empty());
    EXPECT_EQ(MessageShown(game), "");

    FaultVfs::Arm(FaultVfs::Fault::FailFromOn, FaultVfs::Writes() + 1);
    // The store retries for a few seconds before it gives up on a commit.
    EXPECT_TRUE(PlayUntilShown(game, notice, std::chrono::seconds(20)))
        << flow::Popups(game).dump();
    game.Tap("popup:Msg/Button/1_Button/OK");
    EXPECT_EQ(TimesShown(game, notice, std::chrono::seconds(2)), 0)
        << "told again while the same failure went on";

    // Once writes go through again, the retried commit lands and nothing more is said.
    FaultVfs::Disarm();
    EXPECT_TRUE(engine::PlayerPrefs::Flush(std::chrono::seconds(5)));
    EXPECT_EQ(TimesShown(game, notice, std::chrono::seconds(1)), 0);
    EXPECT_GT(FaultVfs::Failed(), 0);
}

TEST(StoreNotices, ARepairedFileIsToldOnce) {
    ScratchDir dir;
    GameSession::Options options;
    options.dataDir = dir.Path().string();
    const std::filesystem::path file = dir.Path() / "preferences.db";
    std::string notice;
    {
        GameSession game(options);
        notice = flow::Msg(game, "SaveRepaired");
    }
    ASSERT_FALSE(notice.empty());
    // A file that is not a database is damaged: it is set aside and a fresh one made.
    {
        std::filesystem::remove(file);
        std::ofstream(file) << std::string(4096, '\x5a');
    }
    GameSession game(options);
    game.Frames(2);
    EXPECT_EQ(MessageShown(game), notice) << flow::Popups(game).dump();
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "preferences.db.damaged-1"));
    game.Tap("popup:Msg/Button/1_Button/OK");
    EXPECT_EQ(TimesShown(game, notice, std::chrono::milliseconds(500)), 0);

    // The repaired file is sound: the next start says nothing.
    game.Restart();
    game.Frames(2);
    EXPECT_EQ(MessageShown(game), "");
}

TEST(StoreNotices, AReadOnlyFileIsToldOnceAndPlayedOn) {
    ScratchDir dir;
    GameSession::Options options;
    options.dataDir = dir.Path().string();
    const std::filesystem::path file = dir.Path() / "preferences.db";
    {
        GameSession game(options);
        game.PrefsSetInt("Boost_1", 7);
    }
    PermissionsHold permissions;
    ASSERT_TRUE(permissions.held()) << permissions.error();
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    ASSERT_EQ(chmod(dir.Path().c_str(), 0555), 0);
    {
        GameSession game(options);
        game.Frames(2);
        const std::string notice = flow::Msg(game, "SaveFailed");
        EXPECT_EQ(MessageShown(game), notice) << flow::Popups(game).dump();
        EXPECT_EQ(game.PrefsGet("Boost_1").number, 7) << "the stored progress is played on";
        game.Tap("popup:Msg/Button/1_Button/OK");
        boardtest::StartBoard(game, 6, 2);
        EXPECT_EQ(TimesShown(game, notice, std::chrono::seconds(1)), 0);
    }
    chmod(dir.Path().c_str(), 0755);
    chmod(file.c_str(), 0644);
}

}  // namespace
