// Settings: the shipped file, its compiled-in copy, overrides, and how bad files are reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "ScratchDir.h"
#include "engine/core/Settings.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Loads settings from small files written for each case and checks two results: the values the
// getters then answer and the text that loading put on stderr. Values are layered, with the
// compiled-in text at the bottom, the shipped file over it and an optional override on top. A
// layer that can't be read costs one message and leaves the layers below in force. Tests go
// through the fixture, which loads, captures the messages and keeps the loaded object for the
// checks that follow.
const fs::path kShipped = fs::path(TILERISE_SOURCE_DIR) / "assets" / "settings.json";

// A file that can't be opened gives an empty string, which the JSON parser then rejects with an
// exception, so a missing shipped file fails the test that reads it.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// How messages name a path. Built by appending: g++ 12 warns falsely on "\"" + s + "\"".
std::string Quoted(const std::string& s) {
    std::string q = "\"";
    q += s;
    q += '"';
    return q;
}

// Counts line feeds, so a message counts only once it is ended: "a\nb" is 1 line and text without
// a line feed is 0.
size_t Lines(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class SettingsTest : public testing::Test {
protected:
    fs::path WriteFile(const std::string& name, const std::string& text) {
        const fs::path path = dir.Path() / name;
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the path is handed out. Writing the same name again replaces the old
        // content, which the loops over cases rely on.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Loads and returns what was said on stderr meanwhile.
    std::string LoadQuoting(const fs::path& shipped, const fs::path& override = {}) {
        // Capture has to start before the load and end after it. Each call replaces the settings
        // object, so no case sees values from the one before. An omitted override is passed as an
        // empty string.
        testing::internal::CaptureStderr();
        settings = Settings::Load(shipped.string(), override.string());
        return testing::internal::GetCapturedStderr();
    }

    // The two sides ask with different defaults on purpose: a key absent from both would answer
    // "missing" against "other", or false against true, and fail instead of matching by accident.
    void ExpectBuiltInValues() const {
        const Settings builtIn = Settings::BuiltIn();
        for (const char* key :
             {"serverUrl", "digestSecret", "tableKey", "adBannerId", "leaderboard_queen"})
            EXPECT_EQ(settings.GetString(key, "missing"), builtIn.GetString(key, "other")) << key;
        EXPECT_EQ(settings.GetBool("adTestMode", false), builtIn.GetBool("adTestMode", true));
    }

    ScratchDir dir;
    Settings settings = Settings::BuiltIn();
};

TEST_F(SettingsTest, ShippedFileAndCompiledDefaultsAgree) {
    const nlohmann::json shipped = nlohmann::json::parse(ReadAll(kShipped));
    const nlohmann::json builtIn = nlohmann::json::parse(Settings::BuiltInText());
    // Parsed values are compared, not text, so spacing and key order may differ between the two
    // copies, but a key or value changed in one must be changed in the other.
    EXPECT_EQ(shipped, builtIn);
}

TEST_F(SettingsTest, ShippedFileLoadsQuietly) {
    EXPECT_EQ(LoadQuoting(kShipped), "");
    ExpectBuiltInValues();
}

TEST_F(SettingsTest, EveryKeyTheGameReadsIsThereWithItsType) {
    const Settings s = Settings::BuiltIn();
    std::vector<std::string> texts = {"serverUrl",
                                      "digestSecret",
                                      "tableKey",
                                      "adBannerId",
                                      "adInterstitialId",
                                      "adRewardedId",
                                      "adRewardedInterstitialId",
                                      "adNativeId",
                                      "leaderboard_queen",
                                      "leaderboard_high_priest",
                                      "leaderboard_king",
                                      "leaderboard_mayor",
                                      "leaderboard_landlord",
                                      "leaderboard_chaebol",
                                      "leaderboard_president",
                                      "reviewUrl",
                                      "moreGamesUrl",
                                      "webSiteUrl"};
    // Doubling from 64 to 65536 gives 11 keys, achievement_64, achievement_128 and so on.
    for (int value = 64; value <= 65536; value *= 2)
        texts.push_back("achievement_" + std::to_string(value));
    for (const std::string& key : texts) EXPECT_NE(s.GetString(key, ""), "") << key;
    // Opposite defaults can agree only when the key is really stored as a boolean.
    EXPECT_EQ(s.GetBool("adTestMode", false), s.GetBool("adTestMode", true));
    // The table cipher takes exactly eight key bytes; a short secret would be easy to guess.
    const std::string tableKey = s.GetString("tableKey");
    EXPECT_EQ(tableKey.size(), 8u);
    // Accepts bytes 0x21 to 0x7e, so spaces, control characters and non-ASCII bytes fail, whether
    // char is signed or not.
    EXPECT_TRUE(
        std::all_of(tableKey.begin(), tableKey.end(), [](char c) { return c > ' ' && c < 0x7f; }));
    EXPECT_GE(s.GetString("digestSecret").size(), 32u);
}

TEST_F(SettingsTest, AMissingFileIsOneLineAndTheBuiltInValuesStay) {
    const fs::path missing = dir.Path() / "nowhere" / "settings.json";
    const std::string err = LoadQuoting(missing);
    EXPECT_EQ(Lines(err), 1u) << err;
    EXPECT_TRUE(Contains(err, Quoted(missing.string()))) << err;
    ExpectBuiltInValues();
}

struct Malformed {
    const char* name;
    std::string text;
    // Counted from 1, the line the message must name.
    size_t line;
};

TEST_F(SettingsTest, AMalformedFileIsOneLineNamingFileAndLine) {
    const Malformed cases[] = {
        {"missing colon", "{\n  \"serverUrl\": \"x\",\n  \"tableKey\" \"y\"\n}\n", 3},
        {"bad literal", "{\n\n\n\n  \"adTestMode\": ture\n}\n", 5},
        {"trailing comma", "{\n  \"serverUrl\": \"x\",\n}\n", 3},
        {"cut short", "{\n  \"serverUrl\": \"x\",\n  \"tableKey\": \"y", 3},
        {"empty file", "", 1},
        {"raw line break in a text", "{\n  \"serverUrl\": \"a\nb\"\n}\n", 2},
        {"an array", "\n\n[\"serverUrl\", \"x\"]\n", 3},
        {"a bare text", "\"serverUrl\"", 1},
    };
    for (const Malformed& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = WriteFile("bad.json", c.text);
        const std::string err = LoadQuoting(path);
        EXPECT_EQ(Lines(err), 1u) << err;
        EXPECT_TRUE(Contains(err, Quoted(path.string()))) << err;
        EXPECT_TRUE(Contains(err, "line " + std::to_string(c.line) + ",") ||
                    Contains(err, "line " + std::to_string(c.line) + ":"))
            << err;
        ExpectBuiltInValues();
    }
}

TEST_F(SettingsTest, TheOverrideWinsKeyByKey) {
    const fs::path override =
        WriteFile("mine.json", R"({"serverUrl": "http://localhost:8080", "adTestMode": false,
                                                        "pollSeconds": 30})");
    EXPECT_EQ(LoadQuoting(kShipped, override), "");
    EXPECT_EQ(settings.GetString("serverUrl"), "http://localhost:8080");
    // Asked with true as the default, so false can only come from the file.
    EXPECT_FALSE(settings.GetBool("adTestMode", true));
    EXPECT_EQ(settings.GetInt("pollSeconds"), 30);
    EXPECT_EQ(settings.GetString("tableKey"), Settings::BuiltIn().GetString("tableKey"));
    EXPECT_EQ(settings.GetString("webSiteUrl"), Settings::BuiltIn().GetString("webSiteUrl"));
}

TEST_F(SettingsTest, AnOverrideOverABrokenShippedFileStillApplies) {
    const fs::path shipped = WriteFile("shipped.json", "{");
    const fs::path override = WriteFile("mine.json", R"({"serverUrl": "http://localhost:8080"})");
    const std::string err = LoadQuoting(shipped, override);
    // The one message is for the shipped file. The override still applies, and keys it doesn't set
    // fall through to the compiled-in values.
    EXPECT_EQ(Lines(err), 1u) << err;
    EXPECT_EQ(settings.GetString("serverUrl"), "http://localhost:8080");
    EXPECT_EQ(settings.GetString("tableKey"), Settings::BuiltIn().GetString("tableKey"));
}

// Covers an override that doesn't parse and one that doesn't exist. The shipped value must survive
// both, so a failed override must not reset the layers under it.
TEST_F(SettingsTest, ABrokenOrMissingOverrideKeepsTheShippedValues) {
    const fs::path shipped =
        WriteFile("shipped.json", R"({"serverUrl": "https://shipped.tilerise.example"})");
    for (const fs::path& override :
         {WriteFile("mine.json", "{\"serverUrl\": }"), dir.Path() / "absent.json"}) {
        SCOPED_TRACE(override.string());
        const std::string err = LoadQuoting(shipped, override);
        EXPECT_EQ(Lines(err), 1u) << err;
        EXPECT_TRUE(Contains(err, Quoted(override.string()))) << err;
        EXPECT_EQ(settings.GetString("serverUrl"), "https://shipped.tilerise.example");
    }
}

TEST_F(SettingsTest, AValueOfTheWrongTypeCostsOnlyThatKey) {
    const fs::path override = WriteFile("mine.json", R"({"digestSecret": 12345, "adTestMode": "no",
                                                        "serverUrl": "http://localhost:8080",
                                                        "nested": {"a": 1}, "huge": 18446744073709551615})");
    const std::string err = LoadQuoting(kShipped, override);
    // One line for each refused key: a number and a text where another type is expected, a nested
    // object, and 18446744073709551615, which is 2^64 - 1 and beyond a signed 64-bit integer. The
    // valid serverUrl beside them is still taken.
    EXPECT_EQ(Lines(err), 4u) << err;
    for (const char* key : {"\"digestSecret\"", "\"adTestMode\"", "\"nested\"", "\"huge\""})
        EXPECT_TRUE(Contains(err, key)) << key << "\n" << err;
    EXPECT_EQ(settings.GetString("digestSecret"), Settings::BuiltIn().GetString("digestSecret"));
    EXPECT_EQ(settings.GetBool("adTestMode", false),
              Settings::BuiltIn().GetBool("adTestMode", true));
    EXPECT_EQ(settings.GetString("serverUrl"), "http://localhost:8080");
    EXPECT_EQ(settings.GetInt("huge", -1), -1);
}

// Getters don't convert: the number 3 is neither the text "3" nor true, and a boolean is not
// answered as text. Each default is chosen to show that it was the one returned.
TEST_F(SettingsTest, GettersAnswerTheDefaultForOtherTypesAndMissingKeys) {
    const fs::path override = WriteFile("mine.json", R"({"retries": 3})");
    LoadQuoting(kShipped, override);
    EXPECT_EQ(settings.GetInt("serverUrl", 5), 5);
    EXPECT_TRUE(settings.GetBool("serverUrl", true));
    EXPECT_EQ(settings.GetString("adTestMode", "d"), "d");
    EXPECT_EQ(settings.GetString("retries", "d"), "d");
    EXPECT_FALSE(settings.GetBool("retries", false));
    EXPECT_EQ(settings.GetString("noSuchKey", "d"), "d");
    EXPECT_EQ(settings.GetInt("noSuchKey", -2), -2);
    EXPECT_TRUE(settings.GetBool("noSuchKey", true));
}

// A device or a huge file is no settings file: reading stops at 1 MiB.
TEST_F(SettingsTest, AnEndlessOrHugeFileIsRefusedAfterOneMebibyte) {
    std::string big = R"({"serverUrl": "http://localhost:1", "pad": ")";
    // The padding alone is 1048576 + 10 characters. The document is otherwise well formed, so only
    // its size can cause the refusal, and its serverUrl must not get through. /dev/zero has no
    // end, so the reader has to stop by itself.
    big.append((size_t{1} << 20) + 10, 'x');
    big += "\"}";
    const fs::path huge = WriteFile("huge.json", big);
    for (const fs::path& file : {fs::path("/dev/zero"), huge}) {
        SCOPED_TRACE(file.string());
        const std::string err = LoadQuoting(kShipped, file);
        EXPECT_EQ(Lines(err), 1u) << err;
        EXPECT_TRUE(Contains(err, Quoted(file.string()))) << err;
        EXPECT_TRUE(Contains(err, "1 MiB")) << err;
        // The shipped file was loaded underneath, and its values equal the compiled-in ones, as an
        // earlier test requires.
        ExpectBuiltInValues();
    }
}

// Values that have the right type and would still cost the player's progress or every text
// are refused with one line that never shows a secret; the shipped value stays.
TEST_F(SettingsTest, ASecretOrTableKeyTheGameCannotUseIsRefused) {
    struct Case {
        const char* key;
        const char* value;
    };
    // The table keys fail by length (0, 5 and 9 bytes) or by content: the last two are exactly 8
    // bytes long but hold non-ASCII bytes or a tab.
    const Case cases[] = {
        {"digestSecret", ""},           {"tableKey", ""},
        {"tableKey", "short"},          {"tableKey", "ninechars"},
        {"tableKey", "caf\xc3\xa9xyz"}, {"tableKey", "tab\there"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        // The nested braces make an object with one key. Dumping it escapes the tab, so the file
        // stays valid JSON and the value itself is what gets refused.
        const nlohmann::json doc = {{c.key, c.value}};
        const std::string err = LoadQuoting(kShipped, WriteFile("bad.json", doc.dump()));
        EXPECT_EQ(Lines(err), 1u) << err;
        EXPECT_TRUE(Contains(err, Quoted(c.key))) << err;
        EXPECT_TRUE(Contains(err, "keeping the previous value")) << err;
        ExpectBuiltInValues();
        for (const char* secret : {"digestSecret", "tableKey"})
            EXPECT_FALSE(Contains(err, Settings::BuiltIn().GetString(secret))) << secret;
        // An empty text is found in every string, so this check makes sense only for a non-empty
        // value.
        if (*c.value) {
            EXPECT_FALSE(Contains(err, c.value)) << err;
        }
    }
    // A usable pair is taken as it is.
    const std::string err = LoadQuoting(
        kShipped, WriteFile("good.json", R"({"digestSecret": "s", "tableKey": "ABCDEFGH"})"));
    EXPECT_EQ(err, "");
    // One character is enough for an override's digestSecret; the minimum of 32 is asked only of
    // the compiled-in one.
    EXPECT_EQ(settings.GetString("digestSecret"), "s");
    EXPECT_EQ(settings.GetString("tableKey"), "ABCDEFGH");
}

}  // namespace
