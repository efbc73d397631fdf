// Starting the game: device facts, seeds, settings and the data folder.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "../unit/ScopedEnv.h"
#include "app/GameBoot.h"
#include "engine/core/Random.h"
#include "engine/platform/Device.h"
#include "harness/GameSession.h"

using engine::Device;

namespace {

// Each call moves the shared generator on by eight numbers, so two results match only if both
// calls began from the same random state. With about a million possible values a draw, eight
// matches by chance are practically ruled out.
std::vector<int> Draws() {
    std::vector<int> out;
    for (int i = 0; i < 8; ++i) out.push_back(engine::Random::Range(0, 1'000'000));
    return out;
}

}  // namespace

TEST(GameBoot, TheOptionsBecomeTheDeviceFacts) {
    struct Case {
        std::string lang;
        int width, height;
    };
    // No value repeats between rows, so a fact left over from the previous session would fail the
    // next case.
    const Case cases[] = {{"English", 1080, 1920}, {"Korean", 720, 1280}, {"Dutch", 1170, 2532}};
    for (const Case& c : cases) {
        GameSession::Options options;
        options.lang = c.lang;
        options.screenWidth = c.width;
        options.screenHeight = c.height;
        GameSession session(options);
        EXPECT_EQ(Device::systemLanguage(), c.lang);
        EXPECT_EQ(Device::screenWidth(), c.width);
        EXPECT_EQ(Device::screenHeight(), c.height);
        // The safe area is the whole screen with no inset: 1080 by 1920 gives the rectangle (0, 0,
        // 1080, 1920).
        EXPECT_EQ(Device::safeArea(), (engine::Rect{0, 0, float(c.width), float(c.height)}));
        EXPECT_EQ(Device::appVersion(), "1.0.0");
        EXPECT_FALSE(Device::internetReachable());
    }
}

TEST(GameBoot, TheDeviceIdentifierLastsAsLongAsTheDataFolder) {
    std::string first;
    {
        // The inner block ends this session before the next one begins; the identifier is copied
        // out to survive it.
        GameSession session;
        first = Device::deviceUniqueIdentifier();
        session.Restart();
        EXPECT_EQ(Device::deviceUniqueIdentifier(), first);
    }
    // A session with default options starts on a data folder of its own, hence another identifier.
    GameSession other;
    EXPECT_NE(Device::deviceUniqueIdentifier(), first);
}

TEST(GameBoot, TheSeedReplaysTheDraws) {
    GameSession::Options options;
    options.seed = 2048;
    std::vector<int> first, again, restarted;
    {
        GameSession session(options);
        first = Draws();
        // The seed fixes the draws of a new session, not of each start within it: the draws after
        // a restart must differ from the first eight.
        session.Restart();
        restarted = Draws();
    }
    {
        GameSession session(options);
        again = Draws();
    }
    EXPECT_EQ(first, again);
    EXPECT_NE(first, restarted) << "a restarted app draws anew";
}

TEST(GameBoot, ASettingsFileOverridesTheShippedOne) {
    // The process id keeps test runs going on at the same time from sharing the file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("tilerise-settings-" + std::to_string(getpid()) + ".json");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a session reads it.
    std::ofstream(file) << R"({"serverUrl": "http://127.0.0.1:9/v1"})";
    GameSession::Options options;
    options.settingsFile = file.string();
    {
        GameSession session(options);
        EXPECT_EQ(GameSettings().GetString("serverUrl"), "http://127.0.0.1:9/v1");
        // The file leaves this key out, so its shipped value must still show: the override works
        // key by key.
        EXPECT_EQ(GameSettings().GetString("reviewUrl"), "https://tilerise.example/review");
    }
    std::filesystem::remove(file);
    // A session without the option shows that the override ended with the previous one.
    GameSession plain;
    EXPECT_EQ(GameSettings().GetString("serverUrl"), "http://127.0.0.1:3000/request/");
}

TEST(GameBoot, TheDefaultDataFolderFollowsTheBaseDirectoryRules) {
    struct Case {
        const char* xdg;
        const char* home;
        std::string expected;
    };
    // Only an absolute XDG_DATA_HOME counts. A relative, empty or unset one (the null row) falls
    // back to .local/share under HOME.
    const Case cases[] = {{"/data/xdg", "/home/p", "/data/xdg/tilerise"},
                          {"relative/xdg", "/home/p", "/home/p/.local/share/tilerise"},
                          {"", "/home/p", "/home/p/.local/share/tilerise"},
                          {nullptr, "/home/p", "/home/p/.local/share/tilerise"}};
    for (const Case& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(DefaultDataDir(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST(GameBoot, AMissingDataFolderIsMade) {
    // Three nested folders are missing, so making just the last one would not be enough.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("tilerise-new-" + std::to_string(getpid())) / "deep" /
                                      "data";
    {
        GameSession::Options options;
        options.dataDir = dir.string();
        GameSession session(options);
        session.PrefsSetInt("BEST", 2);
        EXPECT_TRUE(std::filesystem::is_directory(dir));
        session.Restart();
        EXPECT_EQ(session.PrefsGet("BEST").number, 2);
    }
    // Two steps up from "data" is the folder named after the process, so the whole tree goes, once
    // the session has ended.
    std::filesystem::remove_all(dir.parent_path().parent_path());
}
