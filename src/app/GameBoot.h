// Starting and ending a run of the game, the same for the desktop window, the headless
// driver and the scenario tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Settings.h"

// How a run starts: the command line's options (see `tilerise --help`).
struct BootOptions {
    std::string dataDir;               // empty: DefaultDataDir()
    std::optional<uint64_t> seed;      // none: a random seed, written to stderr
    std::optional<std::string> clock;  // "YYYY-MM-DDTHH:MM:SS"; none: the real clock
    // Without a clock: take the real clock's reading at start and run it with game time, as
    // headless runs do, instead of reading the system's time on every call.
    bool clockFollowsGameTime = false;
    std::string lang = "English";  // the system language by English name
    int screenWidth = 0;           // 0 x 0: the backend's size (1080 x 1920 headless)
    int screenHeight = 0;
    // Headless: the safe area in pixels from the bottom-left; none: the whole screen.
    std::optional<engine::Rect> safeArea;
    std::string settingsFile;  // a settings file over the shipped one; empty: none
    bool render = false;       // headless: draw every frame (for `shot`)
    // Straight into the stored unfinished game: the title's button and the lobby's "yes" to
    // continue are pressed for the player; without one the lobby opens as usual.
    bool resume = false;
};

// Brings up a fresh engine for a run: the asset folders, the settings, the stores in the
// data folder (a memory store, announced on stderr, when it cannot be written), the random
// seed, the device facts and clock, and the request to open the scene "title", which the
// first frame carries out.
void BootGame(const BootOptions& options);
// Ends the run: destroys every object, closes the stores and forgets the device facts, so
// that BootGame can start again as a freshly launched app.
void ShutdownGame();

// The run was started with --resume and the lobby has not taken it up yet.
bool ResumePending();
// The lobby took it up (or had nothing to resume): later visits ask as usual.
void EndResume();
// Where a --resume run ended up, once: "resume: board" when the stored game shows, "resume:
// lobby" when there was none to open, as one line on stdout for whoever started the program.
void ReportResume(const char* where);

// The settings of the running game (the built-in ones before BootGame).
const engine::Settings& GameSettings();
// $XDG_DATA_HOME/tilerise, else ~/.local/share/tilerise; empty when there is no home. The
// browser's IndexedDB mount in the browser.
std::string DefaultDataDir();
// The folders assets are read from, in order: the build's generated assets before the
// source tree's, found beside the program (or given at build time), else ./assets.
std::vector<std::string> AssetDirs();
