// The whole game booted inside a benchmark, as a player's fresh install on a scratch folder.
#pragma once

#include <functional>
#include <string>

#include "../unit/ScratchDir.h"
#include "engine/driver/Driver.h"
#include "engine/platform/headless/HeadlessHost.h"

// Every benchmark of the game's own work starts the same way: a fresh engine on its own
// data folder, seed 1 and a fixed clock that runs with game time, so runs compare with each
// other; it ends with ShutdownGame, so the next benchmark boots a freshly launched app. The
// driver answers the same commands as `tilerise --headless` for the set-up a benchmark needs.
class BenchGame {
public:
    static constexpr float kFrame = 1.0f / 60;

    struct Options {
        // 0 x 0: the headless default.
        int screenWidth = 0;
        int screenHeight = 0;
        // The progress store in memory instead of SQLite (the store's own cost left out).
        bool memoryStore = false;
    };

    BenchGame() : BenchGame(Options{}) {}
    explicit BenchGame(const Options& options);
    ~BenchGame();
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    // One frame of the world.
    static void Frame();
    // One frame as a player lives it: an advertisement on screen is closed first.
    void Step();
    // A driver command (see DRIVER.md), its answer as it is.
    auto Run(const std::string& line) { return driver_.Run(line); }
    // Taps the title's button, then Step()s until done() holds, at most frames times;
    // whether it came to hold.
    bool StartFromTitle(const std::function<bool()>& done, int frames = 600);

private:
    ScratchDir dir_;
    engine::HeadlessHost host_;
    engine::Driver driver_{host_};
};
