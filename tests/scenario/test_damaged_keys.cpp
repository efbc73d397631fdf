// Every key the game stores, in each of its damaged forms: the game starts on it, plays a
// move, and keeps every piece of progress that can still be read.
//
// A baseline run writes a full set of progress (kProgress), starts the game on it, goes to
// the lobby and notes every key. Each row of kDamage then writes the same progress, damages
// one key, starts the game and walks the same way: every other key must read as in the
// baseline (damage to one value costs that value only), the board must take a move, and what
// the game makes of the damaged value shows where the row says (`sees`: a field of the
// driver's `state` once the level is on screen). The rule for each key is written where the
// game reads it. A key added to the game gets a line in kProgress and its rows in kDamage.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "BoardTest.h"
#include "harness/Flow.h"
#include "harness/GameSession.h"

using nlohmann::json;

namespace {

// A stored value: a number or a text.
struct Value {
    std::optional<int64_t> number;
    std::string text;
    static Value Int(int64_t n) { return {n, {}}; }
    static Value Text(std::string t) { return {std::nullopt, std::move(t)}; }
};

// A gallery list as the game writes it: 91 flags, "true" at the slots given.
std::string GalleryFlags(std::initializer_list<int> slots) {
    std::string text;
    for (int i = 0; i < 91; ++i) {
        const bool on = std::find(slots.begin(), slots.end(), i) != slots.end();
        text += std::string(i ? "," : "") + (on ? "true" : "false");
    }
    return text;
}

// A player's progress, every key the game keeps, each written as the game writes it.
const std::vector<std::pair<std::string, Value>> kProgress = {
    {"ContinueData", Value::Text("2,4,0,0,8,0,0,0,0,16,0,0,0,0,0,2")},
    {"ContinueStage", Value::Int(6)},
    {"ContinueLevel", Value::Int(2)},
    {"CURRENT_SCORE", Value::Int(120)},
    {"BEST_SCORE_STAGE1", Value::Int(1100)},
    {"BEST_SCORE_STAGE2", Value::Int(1200)},
    {"BEST_SCORE_STAGE3", Value::Int(1300)},
    {"BEST_SCORE_STAGE4", Value::Int(1400)},
    {"BEST_SCORE_STAGE5", Value::Int(1500)},
    {"BEST_SCORE_STAGE6", Value::Int(1600)},
    {"BEST_SCORE_STAGE7", Value::Int(1700)},
    {"Boost_1", Value::Int(7)},
    {"Boost_2", Value::Int(6)},
    {"Boost_3", Value::Int(9)},
    {"Boost_4", Value::Int(3)},
    {"STAGE_CLEAR_DATA", Value::Text("2,2,1,2,1,0,1,0,0,1,0,0,1,0,0,1,0,0,1,0,0")},
    {"REVIEW", Value::Text("true")},
    {"HideNumber", Value::Text("true")},
    {"EffectMute", Value::Text("True")},
    {"MusicMute", Value::Text("False")},
    {"LANGUAGE_TYPE", Value::Text("Korean")},
    {"missionUnlock", Value::Text("true")},
    {"mission1stage", Value::Int(1)},
    {"mission2stage", Value::Int(3)},
    {"mission3stage", Value::Int(0)},
    {"mission1Success", Value::Text("false")},
    {"mission2Success", Value::Text("true")},
    {"mission3Success", Value::Text("false")},
    {"misstion1Time", Value::Text("00:00:00")},
    {"misstion2Time", Value::Text("2026-01-04T08:00:00")},
    {"misstion3Time", Value::Text("00:00:00")},
    // The session's day (2026-01-05 08:00): today's truck came already.
    {"ATTENDTIME", Value::Text("639031968000000000")},
    {"GALLERY_UNLOCK__DATA", Value::Text(GalleryFlags({0, 1, 2, 5, 75, 76, 80}))},
    {"GALLERY_REWARD_DATA", Value::Text(GalleryFlags({5}))},
};

// How a damaged form gets into the file.
enum class Put {
    Signed,  // with a right digest: written by the game (an older one, or cut short)
    Forged,  // without one: the file edited by hand, the digest left as it was
};

struct Damage {
    const char* key;
    const char* form;
    Put put;
    Value value;
    // Fields of `state` on the resumed level and what they must read, as JSON pointers.
    std::vector<std::pair<const char*, json>> sees = {};
    // Other keys whose handling follows from this one's value (and so may differ).
    std::vector<std::string> affects = {};
};

const std::string kHuge = "99999999999999999999999999";

// clang-format off
const std::vector<Damage> kDamage = {
    // A board keeps the cells that are buildings; nothing of it, a fresh board (and no score).
    {"ContinueData", "empty", Put::Signed, Value::Text("")},
    {"ContinueData", "wrong digest", Put::Forged, Value::Text("2048,2048,0,0,0,0,0,0,0,0,0,0,0,0,0,0")},
    {"ContinueData", "too few fields", Put::Signed, Value::Text("2,4,0,0,8"),
     {{"/grid/0", json::array({2, 4, 0, 0})}, {"/grid/1/0", 8}}},
    {"ContinueData", "too many fields", Put::Signed, Value::Text("2,4,0,0,8,0,0,0,0,16,0,0,0,0,0,2,4,4,4"),
     {{"/grid/0", json::array({2, 4, 0, 0})}, {"/grid/3", json::array({0, 0, 0, 2})}}},
    {"ContinueData", "non-numbers", Put::Signed, Value::Text("2,x,0,0,8,0,0,0,0,16,0,0,0,0,0,nan"),
     {{"/grid/0", json::array({2, 0, 0, 0})}, {"/grid/2/1", 16}}},
    {"ContinueData", "huge values", Put::Signed, Value::Text("2,4," + kHuge + ",3,-8,0,0,0,0,16,0,0,0,0,0,2"),
     {{"/grid/0", json::array({2, 4, 0, 0})}}},
    {"ContinueData", "number kind", Put::Signed, Value::Int(2)},
    {"ContinueStage", "wrong digest", Put::Forged, Value::Int(3)},
    {"ContinueStage", "huge", Put::Signed, Value::Int(2147483647)},
    {"ContinueLevel", "negative", Put::Signed, Value::Int(-1)},
    // A score below 0 reads as 0; an unsigned one as no score.
    {"CURRENT_SCORE", "wrong digest", Put::Forged, Value::Int(999999), {{"/score", 0}}},
    {"CURRENT_SCORE", "negative", Put::Signed, Value::Int(-50), {{"/score", 0}}},
    {"CURRENT_SCORE", "huge", Put::Signed, Value::Int(2147483647), {{"/score", 2147483647}}},
    {"CURRENT_SCORE", "beyond 32 bits", Put::Forged, Value::Int(int64_t{1} << 40), {{"/score", 0}}},
    {"CURRENT_SCORE", "text kind", Put::Signed, Value::Text("120"), {{"/score", 0}}},
    {"BEST_SCORE_STAGE7", "wrong digest", Put::Forged, Value::Int(5000000), {{"/best", 0}}},
    {"BEST_SCORE_STAGE7", "negative", Put::Signed, Value::Int(-1), {{"/best", 0}}},
    {"BEST_SCORE_STAGE7", "huge", Put::Signed, Value::Int(2147483647), {{"/best", 2147483647}}},
    {"BEST_SCORE_STAGE1", "text kind", Put::Signed, Value::Text("1100")},
    // A stock is used as stored, a negative one too; an unsigned one reads as none.
    {"Boost_1", "wrong digest", Put::Forged, Value::Int(99), {{"/boosts/0", 0}}},
    {"Boost_2", "negative stock", Put::Signed, Value::Int(-3), {{"/boosts/1", -3}}},
    {"Boost_3", "huge", Put::Signed, Value::Int(2147483647), {{"/boosts/2", 2147483647}}},
    {"Boost_4", "text kind", Put::Signed, Value::Text("3"), {{"/boosts/3", 0}}},
    {"Boost_4", "beyond 32 bits", Put::Forged, Value::Int(int64_t{1} << 40), {{"/boosts/3", 0}}},
    // Level states keep every field that is a state; the rest read as closed.
    {"STAGE_CLEAR_DATA", "empty", Put::Signed, Value::Text("")},
    {"STAGE_CLEAR_DATA", "wrong digest", Put::Forged, Value::Text("2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2")},
    {"STAGE_CLEAR_DATA", "too few fields", Put::Signed, Value::Text("2,2,1")},
    {"STAGE_CLEAR_DATA", "too many fields", Put::Signed, Value::Text("2,2,1,2,1,0,1,0,0,1,0,0,1,0,0,1,0,0,1,0,0,2,2,2")},
    {"STAGE_CLEAR_DATA", "non-numbers", Put::Signed, Value::Text("2,x,1,,1,0,1,0,0,1,0,0,1,0,0,1,0,0,1,0,0")},
    {"STAGE_CLEAR_DATA", "huge values", Put::Signed, Value::Text("2," + kHuge + ",1,-4,1,0,1,0,0,1,0,0,1,0,0,1,0,0,1,0,7")},
    {"REVIEW", "non-boolean", Put::Signed, Value::Text("yes")},
    {"HideNumber", "wrong digest", Put::Forged, Value::Text("false")},
    {"EffectMute", "non-boolean", Put::Signed, Value::Text("\x01\xff")},
    {"MusicMute", "number kind", Put::Signed, Value::Int(1)},
    {"LANGUAGE_TYPE", "unknown language", Put::Signed, Value::Text("Klingon")},
    {"LANGUAGE_TYPE", "wrong digest", Put::Forged, Value::Text("English")},
    // Locked missions leave their timers as they are.
    {"missionUnlock", "empty", Put::Signed, Value::Text(""), {},
     {"misstion1Time", "misstion2Time", "misstion3Time"}},
    {"mission1stage", "huge", Put::Signed, Value::Int(2147483647)},
    {"mission2stage", "negative", Put::Signed, Value::Int(-2)},
    {"mission1Success", "wrong digest", Put::Forged, Value::Text("true")},
    {"misstion1Time", "unreadable date", Put::Signed, Value::Text("yesterday-ish")},
    {"misstion2Time", "unreadable date", Put::Signed, Value::Text("2026-13-45T99:99:99")},
    // A mission without a time was never set up: it is set up afresh.
    {"misstion3Time", "empty", Put::Signed, Value::Text(""), {}, {"mission3stage", "mission3Success"}},
    {"ATTENDTIME", "unreadable date", Put::Signed, Value::Text("-" + kHuge)},
    // A rest mark in another culture's form is a rest that is over; so is one in the past.
    {"misstion1Time", "another culture's date", Put::Signed, Value::Text("05.01.2026 17:00:00")},
    {"misstion3Time", "time of day out of range", Put::Signed, Value::Text("24:61:61")},
    {"misstion2Time", "wrong digest", Put::Forged, Value::Text("9999-12-31T23:59:59")},
    {"mission3Success", "number kind", Put::Signed, Value::Int(1)},
    {"mission3stage", "text kind", Put::Signed, Value::Text("4")},
    {"ATTENDTIME", "digits and more", Put::Signed, Value::Text("639031968000000000x")},
    {"ATTENDTIME", "beyond 64 bits", Put::Signed, Value::Text(kHuge)},
    {"ATTENDTIME", "wrong digest", Put::Forged, Value::Text("0")},
    {"device.uniqueIdentifier", "not an identifier", Put::Forged, Value::Text("../../etc/passwd")},
    // Gallery flags keep every slot they have, in any spelling of "true"; the rest read as
    // not built (or not rewarded).
    {"GALLERY_UNLOCK__DATA", "empty", Put::Signed, Value::Text("")},
    {"GALLERY_UNLOCK__DATA", "wrong digest", Put::Forged, Value::Text(GalleryFlags({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}))},
    {"GALLERY_UNLOCK__DATA", "too few fields", Put::Signed, Value::Text("true,true,false")},
    {"GALLERY_UNLOCK__DATA", "too many fields", Put::Signed, Value::Text(GalleryFlags({0}) + ",true,true")},
    {"GALLERY_UNLOCK__DATA", "non-booleans", Put::Signed, Value::Text("TRUE,yes,,\x01\xff,1")},
    {"GALLERY_UNLOCK__DATA", "number kind", Put::Signed, Value::Int(91)},
    {"GALLERY_REWARD_DATA", "too few fields", Put::Signed, Value::Text("true")},
    {"GALLERY_REWARD_DATA", "wrong digest", Put::Forged, Value::Text(GalleryFlags({5, 7, 9}))},
};
// clang-format on

std::string Render(const GameSession::StoredRead& read) {
    if (!read.exists) return "(none)";
    return std::to_string(read.number) + " / \"" + read.text + "\"";
}

class DamagedKeys : public testing::Test {
protected:
    static void WriteProgress(GameSession& game) {
        for (const auto& [key, value] : kProgress) {
            if (value.number)
                game.PrefsSetInt(key, static_cast<int>(*value.number));
            else
                game.PrefsSetText(key, value.text);
        }
    }

    static void Apply(GameSession& game, const Damage& d) {
        if (d.put == Put::Signed) {
            if (d.value.number)
                game.PrefsSetInt(d.key, static_cast<int>(*d.value.number));
            else
                game.PrefsSetText(d.key, d.value.text);
        } else if (d.value.number) {
            game.PlainSetInt(d.key, *d.value.number);
        } else {
            game.PlainSetText(d.key, d.value.text);
        }
    }

    // Every progress key as the game reads it, once in the lobby.
    static std::map<std::string, std::string> InTheLobby(GameSession& game) {
        EXPECT_TRUE(flow::EnterLobby(game)) << game.State().dump();
        std::map<std::string, std::string> keys;
        for (const auto& [key, value] : kProgress) keys[key] = Render(game.PrefsGet(key));
        return keys;
    }

    // On into the saved level, then one move; the state on arrival.
    static json PlayAMove(GameSession& game) {
        game.Frames(1);
        game.Command("start 6 2");
        json state = game.State();
        for (int i = 0; i < 600 && (state["loading"] != false || boardtest::Transient(state) ||
                                    !state["ad"].is_null());
             ++i) {
            if (!state["ad"].is_null()) game.Tap("ad:close");
            game.Frames(1);
            state = game.State();
        }
        // Whatever the lobby left open (a message, a reward) is closed as a player would.
        for (int i = 0; i < 10 && !state["popups"].empty(); ++i) {
            // A damaged attendance brings the truck, which waits for its present.
            if (state["popups"].back() == "DeliveryTruck") {
                game.Wait(1.0);
                game.Tap("popup:DeliveryTruck/truck/present");
            }
            game.Key("back");
            game.Frames(30);
            state = game.State();
        }
        const boardtest::Cells before = boardtest::GridOf(state);
        json after = state;
        for (const char* key : {"up", "left", "down", "right"}) {
            after = boardtest::KeyTurn(game, key);
            if (boardtest::GridOf(after) != before) break;
        }
        EXPECT_NE(boardtest::GridOf(after), before) << "no move was taken: " << after.dump();
        EXPECT_EQ(after.value("gameState", ""), "waitingForInput") << after.dump();
        return state;
    }
};

TEST_F(DamagedKeys, EachDamagedValueCostsThatValueOnly) {
    std::map<std::string, std::string> baseline;
    {
        GameSession game;
        WriteProgress(game);
        game.Restart();
        baseline = InTheLobby(game);
        // The fixture is progress the game takes as it is.
        for (const auto& [key, value] : kProgress)
            if (key != "ContinueData" && key != "CURRENT_SCORE") {
                EXPECT_NE(baseline[key], "(none)") << key;
            }
        const json arrived = PlayAMove(game);
        EXPECT_EQ(arrived["score"], 120);
        EXPECT_EQ(arrived["boosts"], json::array({7, 6, 9, 3}));
    }
    for (const Damage& d : kDamage) {
        SCOPED_TRACE(std::string(d.key) + ", " + d.form);
        GameSession game;
        WriteProgress(game);
        Apply(game, d);
        game.Restart();
        const std::map<std::string, std::string> read = InTheLobby(game);
        for (const auto& [key, value] : read)
            if (key != d.key &&
                std::find(d.affects.begin(), d.affects.end(), key) == d.affects.end()) {
                EXPECT_EQ(value, baseline[key]) << "lost with it: " << key;
            }
        const json arrived = PlayAMove(game);
        for (const auto& [pointer, expected] : d.sees)
            EXPECT_EQ(arrived[json::json_pointer(pointer)], expected)
                << pointer << " in " << arrived.dump();
    }
}

}  // namespace
