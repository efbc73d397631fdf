// A table key of the right form that does not decipher the shipped tables is refused with one
// line, and the shipped key goes on, so no text goes empty.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "../unit/ScratchDir.h"
#include "app/GameBoot.h"
#include "engine/core/Settings.h"
#include "harness/GameSession.h"
#include "text/LanguageManager.h"

namespace {

// Settles what becomes of a configured table key that fails, first on the settings alone and then
// in a running game. The first test loads the shipped file with a small override on top and passes
// Settings::Confirm its own check, so only the kept value and the lines on stderr matter. The
// second takes the text shown under the shipped key as the expected one and compares it with a
// game started on the wrong key. A stderr capture has to be ended before the next can begin.
const std::filesystem::path kShipped =
    std::filesystem::path(TILERISE_SOURCE_DIR) / "assets" / "settings.json";

// The search resumes one character after each hit, so overlapping matches count too, and counting
// "\n" gives the number of finished lines.
size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Each call overwrites the same file, so load it before asking for another. The temporary stream
// closes at the end of its statement, which puts the text on disk before the path is returned.
std::string Override(const ScratchDir& dir, const std::string& json) {
    const std::string path = (dir.Path() / "override.json").string();
    std::ofstream(path) << json;
    return path;
}

TEST(TableKey, AKeyThatFailsGivesWayToTheShippedOneWithOneLine) {
    ScratchDir dir;
    const std::string shipped = engine::Settings::Load(kShipped.string()).GetString("tableKey");
    ASSERT_EQ(shipped.size(), 8u);
    auto onlyShipped = [&](const std::string& key) { return key == shipped; };
    struct Case {
        const char* name;
        std::string file;
        bool works;
        std::string kept;
        size_t lines;
    };
    // A wrong key still expects true, because the result speaks for the value finally kept. Only
    // that row has to fall back, so only it writes a line.
    const Case cases[] = {
        {"a wrong key", R"({"tableKey": "WRONGKEY"})", true, shipped, 1},
        {"the shipped key again", "{\"tableKey\": \"" + shipped + "\"}", true, shipped, 0},
        {"no key given", R"({"appName": "x"})", true, shipped, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Loaded anew for each row, so a fallback made by one Confirm cannot carry over into the
        // next.
        engine::Settings settings =
            engine::Settings::Load(kShipped.string(), Override(dir, c.file));
        testing::internal::CaptureStderr();
        EXPECT_EQ(settings.Confirm("tableKey", onlyShipped, "does not decipher the tables"),
                  c.works);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(settings.GetString("tableKey"), c.kept);
        EXPECT_EQ(Count(err, "\n"), c.lines) << err;
        // Neither key is ever written out.
        EXPECT_EQ(Count(err, "WRONGKEY") + Count(err, shipped), 0u) << err;
    }

    // With nothing that works to go back to, the value stays and the line says so.
    engine::Settings settings =
        engine::Settings::Load(kShipped.string(), Override(dir, R"({"tableKey": "WRONGKEY"})"));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(settings.Confirm(
        "tableKey", [](const std::string&) { return false; }, "does not decipher the tables"));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(settings.GetString("tableKey"), "WRONGKEY");
    EXPECT_EQ(Count(err, "\n"), 1u) << err;
    EXPECT_NE(err.find("no other value"), std::string::npos) << err;
}

TEST(TableKey, TheGameKeepsItsTextsUnderAWrongConfiguredKey) {
    std::string expected;
    {
        // The inner scope ends this game before the second one is built; only the expected text
        // outlives it.
        GameSession game;
        expected = game.Command("msg SaveFailed").value("text", std::string());
        ASSERT_FALSE(expected.empty());
        EXPECT_TRUE(LanguageManager::KeyDeciphersTables(GameSettings().GetString("tableKey")));
        EXPECT_FALSE(LanguageManager::KeyDeciphersTables("WRONGKEY"));
    }
    ScratchDir dir;
    GameSession::Options options;
    options.settingsFile = Override(dir, R"({"tableKey": "WRONGKEY"})");
    // Capturing starts before the game is built, so that lines written during its start are
    // counted too.
    testing::internal::CaptureStderr();
    GameSession game(options);
    game.Frames(2);
    const std::string text = game.Command("msg SaveFailed").value("text", std::string());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(text, expected);
    EXPECT_EQ(Count(err, "\"tableKey\" does not decipher the shipped text tables"), 1u) << err;
    EXPECT_EQ(Count(err, "TextParse"), 0u) << err;
}

}  // namespace
