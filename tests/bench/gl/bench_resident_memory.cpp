// Resident memory of the real program while it shows the game, read from /proc of the child
// (VmRSS now, VmHWM the peak so far). Three cases: the headless driver drawing every frame at
// 1080 × 1920 (--render) after playing from the title through the lobby to a board of sixteen
// buildings and running three seconds of game time on it, read while it waits for its next
// command; the program in its 1080 × 1920 window on the same board, opened with --resume on a
// data folder the driver prepared, read three seconds after it says the board shows; and the
// program in its window at the title after about three seconds. Goal: under 200 MB each.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../../scenario/harness/FullBoard.h"
#include "../../scenario/harness/HeadlessProcess.h"
#include "../../unit/ScratchDir.h"
#include "BenchDisplay.h"

namespace {

struct Memory {
    double residentMb = 0;  // VmRSS
    double peakMb = 0;      // VmHWM: the most it was ever resident
};

// A "Name:   1234 kB" line of /proc/PID/status, in megabytes.
std::optional<double> StatusMb(const std::string& status, const std::string& name) {
    const size_t at = status.find("\n" + name + ":");
    if (at == std::string::npos) return std::nullopt;
    std::istringstream line(status.substr(at + name.size() + 2));
    double kb = 0;
    std::string unit;
    if (!(line >> kb >> unit) || unit != "kB") return std::nullopt;
    return kb / 1024.0;
}

std::optional<Memory> MemoryOf(HeadlessProcess& game) {
    if (!game.Running()) return std::nullopt;
    std::ifstream in("/proc/" + std::to_string(game.pid()) + "/status");
    std::stringstream text;
    text << "\n" << in.rdbuf();
    const std::optional<double> resident = StatusMb(text.str(), "VmRSS");
    const std::optional<double> peak = StatusMb(text.str(), "VmHWM");
    if (!resident || !peak) return std::nullopt;
    return Memory{*resident, *peak};
}

enum class Shown { DrivenBoard, WindowBoard, WindowTitle };

// The driver plays to the full board in data and leaves it stored as the unfinished game.
std::string StoreFullBoard(const std::string& data) {
    HeadlessProcess driver({"--data-dir", data, "--seed", "5"});
    if (!driver.Started()) return "the program did not start: " + HeadlessProcess::Binary();
    const harness::Ask ask = [&](const std::string& line) { return driver.AskJson(line); };
    if (std::string why = harness::ReachFullBoard(ask, 0); !why.empty())
        return why + "; " + driver.Log();
    driver.AskJson("quit");
    return driver.Finish() == 0 ? std::string() : "the driver failed: " + driver.Log();
}

// The program's options for a case on the data folder.
std::vector<std::string> Options(Shown shown, const ScratchDir& data) {
    const std::string dir = data.Path().string();
    switch (shown) {
        case Shown::DrivenBoard:
            return {"--render", "--screen", "1080x1920", "--seed", "5", "--data-dir", dir};
        case Shown::WindowBoard:
            // No advertisement loads: the lobby's would wait for a player to close it.
            return {"--resume", "--screen",   "1080x1920",
                    "--seed",   "5",          "--data-dir",
                    dir,        "--settings", (data.Path() / "no-ads.json").string()};
        case Shown::WindowTitle:
            break;
    }
    return {"--data-dir", dir};
}

// The program at the state to measure; empty when it got there, else why not.
std::string Bring(HeadlessProcess& game, Shown shown) {
    if (!game.Started()) return "the program did not start: " + HeadlessProcess::Binary();
    if (shown == Shown::WindowBoard) {
        const std::optional<std::string> said = game.ReadLine();
        if (said != "resume: board")
            return "--resume said \"" + said.value_or("nothing") + "\": " + game.Log();
    }
    if (shown != Shown::DrivenBoard) {
        std::this_thread::sleep_for(std::chrono::seconds(3));
        return game.Running() ? std::string() : "the window closed: " + game.Log();
    }
    const harness::Ask ask = [&](const std::string& line) { return game.AskJson(line); };
    if (std::string why = harness::ReachFullBoard(ask, 0); !why.empty())
        return why + "; " + game.Log();
    const nlohmann::json answer = ask("wait 3");
    return answer.contains("frame") ? std::string() : "\"wait 3\" answered " + answer.dump();
}

void BM_ResidentMemory(benchmark::State& state, Shown shown) {
    std::string why;
    if (!glbench::BenchDisplay::Open(why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    for (auto _ : state) {
        const ScratchDir data;
        if (shown == Shown::WindowBoard) {
            std::ofstream(data.Path() / "no-ads.json") << R"({"adLoadError": "no fill"})";
            why = StoreFullBoard(data.Path().string());
        }
        std::optional<HeadlessProcess> game;
        if (why.empty()) {
            game.emplace(Options(shown, data), shown == Shown::DrivenBoard
                                                   ? HeadlessProcess::Kind::Headless
                                                   : HeadlessProcess::Kind::Windowed);
            why = Bring(*game, shown);
        }
        const std::optional<Memory> memory =
            why.empty() ? MemoryOf(*game) : std::optional<Memory>();
        if (why.empty() && !memory) why = "cannot read the program's /proc status";
        if (!why.empty()) {
            state.SkipWithError(why.c_str());
            break;
        }
        state.counters["rss_mb"] = memory->residentMb;
        state.counters["hwm_mb"] = memory->peakMb;
        if (shown == Shown::DrivenBoard) game->AskJson("quit");
    }
}
BENCHMARK_CAPTURE(BM_ResidentMemory, driven_board, Shown::DrivenBoard)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_ResidentMemory, window_board, Shown::WindowBoard)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_ResidentMemory, window_title, Shown::WindowTitle)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
