// The real game on the real SQLite store, with the disk failing or the process ending at every
// single write of a 100-turn session, as SQLite's own crash tests do it.
//
// A reference run plays the scripted session under the counting file layer (FaultVfs) and
// notes, after each commit, how many writes had been made and every row then in the file.
// Then, for every k from 1 to the last write (the closing checkpoint included), a fresh run
// of the same session on a fresh folder is faulted at write k:
// - cut: the process ends just before write k;
// - fail: write k and every later one fail, the game plays a few more turns on what it has
//   in memory, then the process ends;
// - fail once: write k fails, the store retries, the session plays to its end and closes.
// Afterwards the file must pass SQLite's integrity check and hold exactly the rows of the
// commit that write k belonged to, or of the one before it (the whole session's, after a
// single failure), and the game must start on it, resume the stored board with its score
// and play a move. Commits are taken at the end of each frame (the browser build's
// committer), so that each run of the same seed makes the same commits with the same writes.
// TILERISE_FAULT_TURNS (default 100, 20 in the sanitizer build) sizes the session and
// TILERISE_FAULT_JOBS (default: the processor count, at most 8) the runs at once.
#include <fcntl.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "../unit/ScratchDir.h"
#include "BoardTest.h"
#include "engine/storage/FaultVfs.h"
#include "engine/storage/PlayerPrefs.h"
#include "harness/Flow.h"
#include "harness/GameSession.h"

using engine::FaultVfs;
using nlohmann::json;

namespace {

using Rows = std::map<std::string, std::string>;

// Drawn from the system at each install, so no two runs share it.
constexpr const char* kDeviceKey = "device.uniqueIdentifier";

int EnvOr(const char* name, int def) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : def;
}

std::string DatabaseOf(const std::string& dir) { return dir + "/preferences.db"; }

// The file's rows as another program finds them, through the system's own file layer so
// that nothing here is counted or faulted. With check, SQLite's integrity check must pass
// first. nullopt, with the problem, when the file cannot be read as a sound database.
std::optional<Rows> ReadRows(const std::string& file, bool check, std::string& problem) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, "unix") != SQLITE_OK) {
        problem = std::string("cannot open: ") + sqlite3_errmsg(db);
        sqlite3_close(db);
        return std::nullopt;
    }
    auto query = [&](const char* sql, auto&& row) {
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        if (rc == SQLITE_OK)
            while ((rc = sqlite3_step(s)) == SQLITE_ROW) row(s);
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE) problem = std::string(sql) + ": " + sqlite3_errmsg(db);
        return rc == SQLITE_DONE;
    };
    auto text = [](sqlite3_stmt* s, int i) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
        return std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(s, i)));
    };
    std::string verdict;
    int tables = 0;
    Rows rows;
    bool ok = (!check || query("PRAGMA integrity_check",
                               [&](sqlite3_stmt* s) { verdict += text(s, 0) + ";"; })) &&
              query("SELECT count(*) FROM sqlite_schema WHERE name = 'prefs'",
                    [&](sqlite3_stmt* s) { tables = sqlite3_column_int(s, 0); });
    if (ok && check && verdict != "ok;") {
        problem = "integrity check: " + verdict;
        ok = false;
    }
    if (ok && tables > 0)
        ok = query("SELECT key, kind, value FROM prefs", [&](sqlite3_stmt* s) {
            const std::string key = text(s, 0);
            if (key == kDeviceKey) return;
            rows[key] = (sqlite3_column_int(s, 1) == 0 ? "i:" : "t:") + text(s, 2);
        });
    sqlite3_close(db);
    if (!ok) return std::nullopt;
    return rows;
}

// The scripted session: into a level from the lobby, then turns (moves, a booster now and
// then, the buttons of the popups that open). Every choice follows from the game's state and
// a fixed seed, so each run of the same session plays the same game. afterTurn runs after
// each turn with the number of turns played; returning false ends the session there.
class Session {
public:
    explicit Session(GameSession& game) : game_(game) {}

    void Play(int turns, const std::function<bool(int)>& afterTurn = nullptr) {
        flow::EnterLobby(game_);
        boardtest::StartBoard(game_, 6, 2);
        for (int turn = 1; turn <= turns; ++turn) {
            Settle();
            game_.Command(Next(game_.State(), turn));
            if (afterTurn && !afterTurn(turn)) return;
        }
        Settle();
    }

private:
    // Frames until the board (or the lobby it went back to) waits for the player.
    void Settle() {
        for (int i = 0; i < 900; ++i) {
            const json state = game_.State();
            if (!state["ad"].is_null()) {
                game_.Tap("ad:close");
                continue;
            }
            if (state.value("loading", true) || boardtest::Transient(state)) {
                game_.Frames(1);
                continue;
            }
            if (state.value("scene", "") != "game") {
                game_.Command("start 6 2");
                game_.Frames(1);
                continue;
            }
            return;
        }
        ADD_FAILURE() << "the session did not settle: " << game_.State().dump();
    }

    std::string Next(const json& state, int turn) {
        const json& popups = state["popups"];
        if (!popups.empty()) {
            const std::string top = popups.back();
            if (top == "Warning") return "tap popup:Warning/giveup/button";
            if (top == "GameOver") return "tap popup:GameOver/againButton";
            if (top == "Pause") return "tap popup:Pause/btn_back";
            return "key back";
        }
        if (state.value("selectedBoost", "End") != "End") return Aim(state);
        if (turn % 9 == 4) {
            const int kind = 1 + (turn / 9) % 4;
            if (state["boosts"][kind - 1].get<int>() > 0)
                return "tap Canvas/SafeArea/Bottom/menuButton" + std::to_string(kind);
        }
        static const char* const kMoves[] = {"key up", "key left", "key down", "key right"};
        return kMoves[std::uniform_int_distribution<int>(0, 3)(rng_)];
    }

    // Boosters 2 and 4 want a building, 1 and 3 any cell.
    std::string Aim(const json& state) {
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 4; ++y)
                if (state["grid"][x][y].get<int>() != 0)
                    return "tap tile:" + std::to_string(x) + "," + std::to_string(y);
        return "tap cell:0,0";
    }

    GameSession& game_;
    std::mt19937 rng_{20260105};
};

GameSession::Options OptionsFor(const std::string& dir) {
    GameSession::Options options;
    options.dataDir = dir;
    return options;
}

// Every commit of the reference run: the writes made once it had landed, and the rows then.
struct Commit {
    int64_t writes;
    Rows rows;
};

struct Reference {
    int64_t openingWrites = 0;  // before the first commit: creating the file
    std::vector<Commit> commits;
    int64_t totalWrites = 0;  // with the closing checkpoint
    json lastState;
};

void SaveReference(const Reference& ref, const std::string& path) {
    json commits = json::array();
    for (const Commit& c : ref.commits) commits.push_back({{"writes", c.writes}, {"rows", c.rows}});
    std::ofstream(path) << json{
        {"opening", ref.openingWrites},
        {"commits", commits},
        {"total",
         ref.totalWrites}}.dump();
}

std::optional<Reference> LoadReference(const std::string& path) {
    std::ifstream in(path);
    const json doc = json::parse(in, nullptr, false);
    if (!doc.is_object()) return std::nullopt;
    Reference ref;
    ref.openingWrites = doc["opening"];
    ref.totalWrites = doc["total"];
    for (const json& c : doc["commits"]) ref.commits.push_back({c["writes"], c["rows"]});
    return ref;
}

// What a run in a child process did: its exit status and any problem it wrote.
struct ChildOutcome {
    int status = -1;  // exit status, or 128 + signal
    std::string said;
};

// Runs body in a child process (the test process has no other threads, so the child's
// copy of it is whole) and collects what the child said on its pipe.
ChildOutcome InChild(const std::function<int(int fd)>& body) {
    int fds[2];
    if (pipe(fds) != 0) return {-1, "no pipe"};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const int code = body(fds[1]);
        // No gtest reporting, no static destructors: the parent speaks for the test.
        _exit(code);
    }
    close(fds[1]);
    ChildOutcome out;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
        out.said.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return out;
}

void Say(int fd, const std::string& text) {
    const std::string line = text.substr(0, 3000) + "\n";
    [[maybe_unused]] const ssize_t n = write(fd, line.data(), line.size());
}

// Collects the failures gtest notes in a child process, which has no test to report them.
class ChildFailures {
public:
    ChildFailures()
        : reporter_(testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results_) {}
    // The failures so far, as one line.
    std::string Text() const {
        std::string out;
        for (int i = 0; i < results_.size(); ++i)
            if (results_.GetTestPartResult(i).failed())
                out += std::string(results_.GetTestPartResult(i).message()) + " | ";
        return out;
    }

private:
    testing::TestPartResultArray results_;
    testing::ScopedFakeTestPartResultReporter reporter_;
};

// The sanitizer build looks for memory faults rather than for the turn a fault lands in, and
// runs each game many times slower: a shorter session there still faults each of its writes.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TILERISE_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(TILERISE_UNDER_ASAN)
constexpr int kSessionTurns = 20;
#else
constexpr int kSessionTurns = 100;
#endif

enum class Mode { Cut, Fail, FailOnce };
const char* NameOf(Mode mode) {
    return mode == Mode::Cut ? "cut" : mode == Mode::Fail ? "fail" : "fail once";
}

class StoreFaults : public testing::Test {
protected:
    static void SetUpTestSuite() {
        turns_ = EnvOr("TILERISE_FAULT_TURNS", kSessionTurns);
        scratch_ = new ScratchDir();
        const std::string file = (scratch_->Path() / "reference.json").string();
        const std::string dir = (scratch_->Path() / "reference").string();
        const ChildOutcome run = InChild([&](int fd) {
            const ChildFailures failures;
            FaultVfs::Install();
            FaultVfs::ResetCount();
            Reference ref;
            std::string problem;
            engine::PlayerPrefs::UseCommitter(engine::QueuedStore::Committer::EndOfFrame, [&] {
                std::optional<Rows> rows = ReadRows(DatabaseOf(dir), false, problem);
                if (!rows) Say(fd, "cannot read a commit: " + problem);
                if (ref.commits.empty()) ref.openingWrites = FaultVfs::Writes();
                ref.commits.push_back({FaultVfs::Writes(), rows.value_or(Rows{})});
            });
            std::filesystem::create_directories(dir);
            {
                GameSession game(OptionsFor(dir));
                Session(game).Play(turns_);
                if (ref.commits.empty()) ref.openingWrites = FaultVfs::Writes();
            }
            ref.totalWrites = FaultVfs::Writes();
            SaveReference(ref, file);
            if (!failures.Text().empty()) Say(fd, failures.Text());
            return failures.Text().empty() ? 0 : 1;
        });
        ASSERT_EQ(run.status, 0) << run.said;
        reference_ = LoadReference(file);
    }
    static void TearDownTestSuite() {
        delete scratch_;
        scratch_ = nullptr;
    }

    // The commit write k belongs to: 0 for the file's creation, n for commits[n - 1], one
    // past the last for the closing checkpoint.
    static size_t CommitOf(int64_t k) {
        const Reference& ref = *reference_;
        if (k <= ref.openingWrites) return 0;
        for (size_t i = 0; i < ref.commits.size(); ++i)
            if (k <= ref.commits[i].writes) return i + 1;
        return ref.commits.size() + 1;
    }
    // The rows before commit n and after it.
    static const Rows& RowsBefore(size_t n) {
        static const Rows kNone;
        return n <= 1 ? kNone : reference_->commits[n - 2].rows;
    }
    static const Rows& RowsAfter(size_t n) {
        static const Rows kNone;
        if (n == 0) return kNone;
        return reference_->commits[std::min(n, reference_->commits.size()) - 1].rows;
    }

    // One faulted run (a child of this process) and its checks; the problem, or empty. Runs
    // in a process of its own, which ends when it has said.
    static std::string RunFaulted(Mode mode, int64_t k, const std::string& dir) {
        std::filesystem::create_directories(dir);
        const ChildFailures failures;
        const ChildOutcome run = InChild([&](int) {
            FaultVfs::Install();
            FaultVfs::ResetCount();
            engine::PlayerPrefs::UseCommitter(engine::QueuedStore::Committer::EndOfFrame);
            FaultVfs::Arm(mode == Mode::Cut        ? FaultVfs::Fault::Cut
                          : mode == Mode::FailOnce ? FaultVfs::Fault::FailOnce
                                                   : FaultVfs::Fault::FailFromOn,
                          k);
            GameSession game(OptionsFor(dir));
            // Once saving fails for good, a few more turns on memory, then the end.
            int failedAt = -1;
            Session(game).Play(turns_, [&](int turn) {
                if (mode != Mode::Fail || FaultVfs::Failed() == 0) return true;
                if (failedAt < 0) failedAt = turn;
                return turn < failedAt + 3;
            });
            if (mode == Mode::Fail && FaultVfs::Failed() > 0) _exit(0);
            return 0;
        });
        const int expected =
            mode == Mode::Cut && k <= reference_->totalWrites ? FaultVfs::kCutStatus : 0;
        if (run.status != expected)
            return "the faulted run ended with " + std::to_string(run.status) + " " + run.said;

        std::string problem;
        const std::optional<Rows> rows = ReadRows(DatabaseOf(dir), true, problem);
        if (!rows) return problem;
        const size_t n = CommitOf(k);
        // A file that could not even be set up leaves the game on a memory store, which
        // says so: nothing of the session is in it then.
        const bool whole = mode == Mode::FailOnce ? *rows == reference_->commits.back().rows ||
                                                        (n == 0 && rows->empty())
                                                  : *rows == RowsBefore(n) || *rows == RowsAfter(n);
        if (!whole) {
            const Rows& after =
                mode == Mode::FailOnce ? reference_->commits.back().rows : RowsAfter(n);
            std::string diff;
            for (const auto& [key, value] : *rows)
                if (!after.contains(key) || after.at(key) != value)
                    diff += " " + key + "=" + value.substr(0, 40);
            for (const auto& [key, value] : after)
                if (!rows->contains(key)) diff += " " + key + " missing";
            return "commit " + std::to_string(n) + " of " +
                   std::to_string(reference_->commits.size()) +
                   ": the file holds neither the rows before it nor those after it; apart from "
                   "those after it:" +
                   diff;
        }
        // The game starts on what is there and resumes the stored board with its score.
        GameSession game(OptionsFor(dir));
        const GameSession::StoredRead board = game.PrefsGet("ContinueData");
        const GameSession::StoredRead score = game.PrefsGet("CURRENT_SCORE");
        const json state = boardtest::StartBoard(game, 6, 2);
        if (board.exists && boardtest::ContinueText(boardtest::GridOf(state)) != board.text)
            return "the stored board " + board.text + " did not come back";
        if (board.exists && state["score"] != score.number)
            return "the score came back as " + state["score"].dump() + ", stored " +
                   std::to_string(score.number);
        boardtest::KeyTurn(game, "up");
        return failures.Text();
    }

    // Every k of the session in mode, each in a process of its own, a few at once; the
    // problems found. This process runs no game itself, so each fork copies a whole one.
    static std::vector<std::string> FaultEveryWrite(Mode mode) {
        const int jobs = std::clamp(
            EnvOr("TILERISE_FAULT_JOBS", static_cast<int>(std::thread::hardware_concurrency())), 1,
            8);
        std::vector<std::string> problems;
        std::map<pid_t, int64_t> running;
        auto resultOf = [&](int64_t k) { return scratch_->Path() / ("k" + std::to_string(k)); };
        auto reap = [&] {
            int status = 0;
            const pid_t pid = waitpid(-1, &status, 0);
            const auto it = running.find(pid);
            if (it == running.end()) return;
            const std::filesystem::path base = resultOf(it->second);
            std::ifstream in(base.string() + ".txt");
            std::string said((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !said.empty())
                problems.push_back(std::string(NameOf(mode)) + " at write " +
                                   std::to_string(it->second) + ": " +
                                   (said.empty() ? "the check ended abnormally" : said));
            std::error_code ignored;
            std::filesystem::remove_all(base, ignored);
            std::filesystem::remove(base.string() + ".txt", ignored);
            running.erase(it);
        };
        for (int64_t k = 1; k <= reference_->totalWrites; ++k) {
            while (static_cast<int>(running.size()) >= jobs) reap();
            const pid_t pid = fork();
            if (pid == 0) {
                // The store's complaints about the faults are expected; a problem says enough.
                if (const int null = open("/dev/null", O_WRONLY); null >= 0) dup2(null, 2);
                const std::string problem = RunFaulted(mode, k, resultOf(k).string());
                if (!problem.empty()) std::ofstream(resultOf(k).string() + ".txt") << problem;
                _exit(0);
            }
            if (pid > 0) running[pid] = k;
        }
        while (!running.empty()) reap();
        return problems;
    }

    void Check(Mode mode) {
        ASSERT_TRUE(reference_) << "no reference run";
        ASSERT_GT(reference_->commits.size(), static_cast<size_t>(turns_ / 2))
            << "the session made too few commits";
        const auto started = std::chrono::steady_clock::now();
        const std::vector<std::string> problems = FaultEveryWrite(mode);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf(
            "store faults: %s at each of %lld writes (%zu commits, %d turns): %zu problems, "
            "%.1f s\n",
            NameOf(mode), static_cast<long long>(reference_->totalWrites),
            reference_->commits.size(), turns_, problems.size(), seconds);
        for (size_t i = 0; i < std::min<size_t>(problems.size(), 10); ++i)
            ADD_FAILURE() << problems[i];
    }

    static int turns_;
    static ScratchDir* scratch_;
    static std::optional<Reference> reference_;
};
int StoreFaults::turns_ = 0;
ScratchDir* StoreFaults::scratch_ = nullptr;
std::optional<Reference> StoreFaults::reference_;

TEST_F(StoreFaults, ACutAtAnyWriteLeavesTheOldOrTheNewTurn) { Check(Mode::Cut); }

TEST_F(StoreFaults, SavingThatFailsFromAnyWriteOnLosesNoTurnAlreadySaved) { Check(Mode::Fail); }

TEST_F(StoreFaults, AWriteThatFailsOnceIsRetriedAndNothingIsLost) { Check(Mode::FailOnce); }

}  // namespace
