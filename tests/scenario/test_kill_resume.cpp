// The real program killed at random moments of a long session: each restart finds the stored
// progress of a moment the uninterrupted session also passed through, never a mix of two.
//
// A reference run plays a seeded session (moves, boosters, popups, restarts, trips to the
// lobby) one frame or one tap per command and notes the progress keys after every command.
// Each kill replays the same commands from a fresh folder (the same seed gives the same
// game), waits at a random one of the last few commands until the store has caught up, sends
// one more, kills the program somewhere inside it, starts it again on the folder and
// compares: the stored keys must be those of a settled moment between the catch-up and the
// command in flight, and a stored board must come back with its score when the game is
// resumed. Commits trail the frames by however long the commit thread is kept waiting, so
// the catch-up, not a time, bounds how far behind the store may be.
// TILERISE_KILLS (default 4) and TILERISE_KILL_TURNS (default 40) size the run.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "../unit/ScratchDir.h"
#include "BoardTest.h"
#include "harness/HeadlessProcess.h"

using nlohmann::json;

namespace {

// Everything a player's action changes that must agree with the board.
const char* const kProgressKeys[] = {
    "ContinueData",
    "CURRENT_SCORE",
    "BEST_SCORE_STAGE7",
    "Boost_1",
    "Boost_2",
    "Boost_3",
    "Boost_4",
    "STAGE_CLEAR_DATA",
    "GALLERY_UNLOCK__DATA",
    "GALLERY_REWARD_DATA",
    "mission1Success",
    "missionUnlock",
};

const char* const kSeed = "20260105";

int EnvOr(const char* name, int def) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : def;
}

std::vector<std::string> Options(const std::string& dir) {
    return {"--data-dir", dir, "--seed", kSeed, "--clock", "2026-01-05T10:00:00"};
}

json Ask(HeadlessProcess& game, const std::string& line) {
    return json::parse(game.Ask(line).value_or("null"), nullptr, false);
}

// The progress keys as stored: [exists, text or number] each.
json Progress(HeadlessProcess& game) {
    json keys = json::object();
    for (const char* key : kProgressKeys) {
        const json read = Ask(game, std::string("prefs get ") + key);
        keys[key] = read.value("exists", false) ? json::array({read["int"], read["text"]}) : json();
    }
    return keys;
}

// The next command of the session, chosen from the state the reference run is in.
class Player {
public:
    std::string Next(const json& state) {
        if (state.value("loading", true)) return "frames 1";
        if (!state["ad"].is_null()) return "tap ad:close";
        const std::string scene = state.value("scene", "");
        if (scene != "game") return started_++ % 2 ? "start 6 2" : "frames 1";
        if (boardtest::Transient(state)) return "frames 1";
        const json& popups = state["popups"];
        if (!popups.empty()) {
            const std::string top = popups.back();
            if (top == "Warning") return "tap popup:Warning/giveup/button";
            if (top == "GameOver") return "tap popup:GameOver/againButton";
            if (top == "Pause")
                return Roll(8) == 0 ? "tap popup:Pause/btn_home" : "tap popup:Pause/btn_back";
            return "key back";
        }
        if (state.value("selectedBoost", "End") != "End") return AimBooster(state);
        const int roll = Roll(100);
        if (roll < 8) return UseBooster(state);
        if (roll < 11) return "tap Canvas/SafeArea/Bottom/Pause_button";
        static const char* const moves[] = {"key up",    "key down",      "key left",
                                            "key right", "swipe 120 120", "swipe -120 -120"};
        return moves[Roll(6)];
    }

private:
    int Roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    std::string UseBooster(const json& state) {
        const int kind = 1 + Roll(4);
        if (state["boosts"][kind - 1].get<int>() <= 0) return "key up";
        return "tap Canvas/SafeArea/Bottom/menuButton" + std::to_string(kind);
    }

    // Boosters 2 and 4 want a building, 1 and 3 any cell.
    std::string AimBooster(const json& state) {
        std::vector<std::string> built;
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 4; ++y)
                if (state["grid"][x][y].get<int>() != 0)
                    built.push_back("tap tile:" + std::to_string(x) + "," + std::to_string(y));
        if (built.empty()) return "tap cell:0,0";
        return built[static_cast<size_t>(Roll(static_cast<int>(built.size())))];
    }

    std::mt19937 rng_{std::stoul(kSeed)};
    int started_ = 0;
};

struct Step {
    std::string command;
    json progress;  // after the command
    json board;     // grid and score after the command, to see that a replay is the same run
    bool settled;   // no move or booster was being played out: a moment a kill may leave
};

struct Reference {
    json fresh;  // what a fresh folder holds
    std::vector<Step> steps;
};

json BoardOf(const json& state) {
    return {state.value("scene", ""), state.value("grid", json()), state.value("score", json())};
}

Reference PlayReference(int turns) {
    ScratchDir folder;
    HeadlessProcess game(Options(folder.Path().string()));
    Reference ref;
    ref.fresh = Progress(game);
    Player player;
    int moves = 0;
    json state = Ask(game, "state");
    while (moves < turns && ref.steps.size() < static_cast<size_t>(turns) * 40) {
        const std::string command = player.Next(state);
        if (command.rfind("key ", 0) == 0 || command.rfind("swipe", 0) == 0) ++moves;
        const json answer = Ask(game, command);
        if (answer.is_null()) break;
        state = Ask(game, "state");
        const std::string phase = state.value("gameState", "");
        ref.steps.push_back({command, Progress(game), BoardOf(state),
                             phase != "checkAnimation" && phase != "check"});
    }
    return ref;
}

// The keys that differ from the last commands' progress, with those commands.
std::string Differences(const json& stored, const std::vector<Step>& steps, size_t at) {
    std::string out;
    for (size_t i = at >= 8 ? at - 8 : 0; i <= at; ++i) {
        out += std::to_string(i) + " " + steps[i].command + ":";
        for (const auto& [key, value] : stored.items())
            if (steps[i].progress[key] != value)
                out += " " + key + " " + steps[i].progress[key].dump() + " (stored " +
                       value.dump() + ")";
        out += "\n";
    }
    return out;
}

// Which moment of the session the stored progress is, looking back from command at: a
// store that is only behind is a settled moment further back; one that is no moment at all,
// or a moment inside a move, holds a mix of two actions.
std::string Whence(const json& stored, const Reference& ref, size_t at) {
    int settledBack = 0;
    for (size_t j = at + 1; j-- > 0;) {
        if (ref.steps[j].settled) ++settledBack;
        if (ref.steps[j].progress == stored)
            return "it is the progress after command " + std::to_string(j) + " (" +
                   ref.steps[j].command + (ref.steps[j].settled ? ", settled" : ", inside a move") +
                   "), " + std::to_string(settledBack) + " settled moments back";
    }
    if (stored == ref.fresh) return "it is the fresh folder's progress";
    return "it is no moment of the session: a mix";
}

// Waits until the store has committed every action handed over so far. A set-up answers
// once the writes before it are committed, but its wait is bounded (seconds): an answer that
// took that long may have come before the commit, so it asks again.
bool CaughtUp(HeadlessProcess& game) {
    constexpr auto kSureWithin = std::chrono::seconds(3);
    for (int attempt = 0; attempt < 40; ++attempt) {
        const auto start = std::chrono::steady_clock::now();
        if (Ask(game, "plain set-int killtest.caughtUp " + std::to_string(attempt)) !=
            json({{"ok", true}}))
            return false;
        if (std::chrono::steady_clock::now() - start < kSureWithin) return true;
    }
    return false;
}

class KillResume : public testing::Test {
protected:
    static void SetUpTestSuite() { reference_ = PlayReference(EnvOr("TILERISE_KILL_TURNS", 40)); }
    static Reference reference_;
};
Reference KillResume::reference_;

TEST_F(KillResume, EveryKillLeavesTheProgressOfAMomentTheSessionPassedThrough) {
    const std::vector<Step>& steps = reference_.steps;
    ASSERT_GT(steps.size(), 50u) << "the reference session did not get going";
    const int kills = EnvOr("TILERISE_KILLS", 4);
    std::mt19937 rng(std::stoul(kSeed) + 1);
    // Its own sequence, so that the kills land where they always did.
    std::mt19937 catchUpRng(std::stoul(kSeed) + 2);
    int resumed = 0, behind = 0;
    for (int kill = 0; kill < kills; ++kill) {
        const size_t at = std::uniform_int_distribution<size_t>(1, steps.size() - 1)(rng);
        const int delayUs = std::uniform_int_distribution<int>(0, 3000)(rng);
        // Caught up before command `sync`: the commands from there on may still be queued
        // (several actions folded into one commit) when the kill comes.
        const size_t back = std::uniform_int_distribution<size_t>(0, 8)(catchUpRng);
        const size_t sync = at > back ? at - back : 0;
        ScratchDir folder;
        {
            HeadlessProcess game(Options(folder.Path().string()));
            ASSERT_TRUE(game.Started()) << HeadlessProcess::Binary();
            for (size_t i = 0; i <= at; ++i) {
                if (i == sync) {
                    ASSERT_TRUE(CaughtUp(game))
                        << "the store did not catch up before command " << i << " of kill " << kill;
                }
                if (i < at) {
                    ASSERT_TRUE(game.Ask(steps[i].command).has_value());
                }
            }
            ASSERT_EQ(BoardOf(Ask(game, "state")), steps[at - 1].board)
                << "the replay is not the reference run at command " << at;
            game.Send(steps[at].command);
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
            game.Kill(SIGKILL);
        }
        HeadlessProcess again(Options(folder.Path().string()));
        ASSERT_TRUE(again.Started());
        const json stored = Progress(again);
        // The store holds at least the last settled moment before the catch-up (none: the
        // fresh folder's), and at most the moment after the command in flight.
        std::optional<size_t> oldest;
        for (size_t j = sync; j-- > 0 && !oldest;)
            if (steps[j].settled) oldest = j;
        bool matched = false;
        bool latest = true;
        for (size_t j = at + 1; j-- > oldest.value_or(0) && !matched;) {
            if (!steps[j].settled) continue;
            matched = stored == steps[j].progress;
            if (matched && !latest) ++behind;
            latest = false;
        }
        if (!matched && !oldest) matched = stored == reference_.fresh;
        ASSERT_TRUE(matched) << "kill " << kill << " during command " << at << " ("
                             << steps[at].command << ", after " << delayUs
                             << " µs, caught up before command " << sync << ") left:\n"
                             << Differences(stored, steps, at) << Whence(stored, reference_, at);

        // A stored board resumes as stored, with its score.
        if (stored["ContinueData"].is_null()) continue;
        Ask(again, "frames 1");
        ASSERT_EQ(Ask(again, "start 6 2"), json({{"ok", true}}));
        json state = Ask(again, "state");
        for (int i = 0; i < 600 && (state["loading"] != false || boardtest::Transient(state));
             ++i) {
            Ask(again, "frames 1");
            state = Ask(again, "state");
        }
        std::string cells;
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 4; ++y)
                cells +=
                    (cells.empty() ? "" : ",") + std::to_string(state["grid"][x][y].get<int>());
        EXPECT_EQ(cells, stored["ContinueData"][1]) << "kill " << kill;
        EXPECT_EQ(state["score"],
                  stored["CURRENT_SCORE"].is_null() ? json(0) : stored["CURRENT_SCORE"][0])
            << "kill " << kill;
        ++resumed;
    }
    std::printf(
        "kill-resume: %d kills over %zu commands, %d resumed a stored board, %d found "
        "the store a settled moment or more behind\n",
        kills, steps.size(), resumed, behind);
}

}  // namespace
