// The display language from the outside: `msg` in the harness and in the real program, the
// device language of `--lang`, and the player's choice surviving restarts.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "harness/GameSession.h"
#include "harness/HeadlessProcess.h"
#include "text/LanguageManager.h"

using nlohmann::json;

namespace {

// Only the device language is set; the remaining options keep the session's defaults.
GameSession::Options On(const std::string& lang) {
    GameSession::Options options;
    options.lang = lang;
    return options;
}

// args is a message id, optionally followed by a country code. Without a code the current language
// answers.
json Msg(GameSession& session, const std::string& args) { return session.Command("msg " + args); }

}  // namespace

TEST(LanguageScenario, MsgAnswersInTheDeviceLanguageOrTheOneAsked) {
    GameSession session(On("Korean"));
    struct Case {
        const char* args;
        const char* text;
    };
    // Codes are matched with their case: "turk" finds Türkçe, "Turk" finds nothing. An unknown id
    // or code gives an empty text, not an error.
    const Case cases[] = {
        {"Language", "한국어"},   {"Language En", "English"}, {"Language turk", "Türkçe"},
        {"Language Turk", ""},    {"Language Jp", "日本語"},  {"NoSuchMessage", ""},
        {"NoSuchMessage Th", ""}, {"Language xx", ""},
    };
    // The doubled braces make a JSON object, so the whole answer is compared and an extra key
    // would fail.
    for (const Case& c : cases) EXPECT_EQ(Msg(session, c.args), json({{"text", c.text}})) << c.args;
}

TEST(LanguageScenario, MsgRefusesAMalformedLine) {
    GameSession session;
    // One line lacks the id, the other has a word too many.
    for (const char* line : {"msg", "msg Language En extra"}) {
        const json answer = session.Command(line);
        EXPECT_TRUE(answer.contains("error")) << line << " -> " << answer.dump();
    }
}

TEST(LanguageScenario, AFirstStartFollowsTheDeviceAndStoresNothing) {
    struct Case {
        const char* lang;
        const char* language;
    };
    // Dutch, and Chinese without a script, fall back to English.
    const Case cases[] = {{"Dutch", "English"},
                          {"Chinese", "English"},
                          {"ChineseTraditional", "繁體中文"},
                          {"Thai", "ไทย"},
                          {"Turkish", "Türkçe"}};
    for (const Case& c : cases) {
        GameSession session(On(c.lang));
        EXPECT_EQ(Msg(session, "Language")["text"], c.language) << c.lang;
        // A value stored here would count as the player's choice and outrank the device language
        // at later starts.
        EXPECT_FALSE(session.PrefsGet("LANGUAGE_TYPE").exists) << c.lang;
    }
}

TEST(LanguageScenario, ThePlayersChoiceWinsAfterARestart) {
    GameSession session(On("Korean"));
    LanguageManager* languages = LanguageManager::Instance();
    // The type and the country code describe the same language, so both are set before listeners
    // are told.
    languages->meCurLanguageType = LanguageType::Vietnam;
    languages->mCountryStr = LanguageManager::GetLanguageTypeStr(LanguageType::Vietnam);
    languages->NotifyLanguageChange();
    EXPECT_EQ(session.PrefsGet("LANGUAGE_TYPE").text, "Vietnam");

    session.Restart();
    EXPECT_EQ(Msg(session, "Language")["text"], "Tiếng Việt");
    EXPECT_EQ(Msg(session, "LanguageOption")["text"], "Ngôn ngữ");
}

// The real program: --lang is the device language, and a stored choice outranks it.
TEST(LanguageScenario, TheProgramsStoredChoiceOutranksLang) {
    // mkdtemp replaces the X's in place, so data holds the real path afterwards.
    std::string data = (std::filesystem::temp_directory_path() / "tilerise-lang-XXXXXX").string();
    ASSERT_NE(mkdtemp(data.data()), nullptr);
    {
        // The block ends this process before the next opens the same directory.
        HeadlessProcess game({"--data-dir", data, "--lang", "Korean"});
        ASSERT_TRUE(game.Started()) << HeadlessProcess::Binary();
        EXPECT_EQ(game.Ask("msg Language"), R"({"text":"한국어"})") << game.Log();
        EXPECT_EQ(game.Ask("prefs set-text LANGUAGE_TYPE Japanese"), R"({"ok":true})");
        EXPECT_EQ(game.Finish(), 0);
    }
    {
        HeadlessProcess game({"--data-dir", data, "--lang", "Korean"});
        EXPECT_EQ(game.Ask("msg Language"), R"({"text":"日本語"})") << game.Log();
        // The store accepts any text; the name is only judged at the next start.
        EXPECT_EQ(game.Ask("prefs set-text LANGUAGE_TYPE Elvish"), R"({"ok":true})");
        EXPECT_EQ(game.Finish(), 0);
    }
    // German differs from both earlier languages, so "Deutsch" can only come from --lang.
    HeadlessProcess game({"--data-dir", data, "--lang", "German"});
    EXPECT_EQ(game.Ask("msg Language"), R"({"text":"Deutsch"})")
        << "a stored name of no language is ignored";
    EXPECT_EQ(game.Finish(), 0);
    // With an error code, a failed removal does not throw.
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
}
