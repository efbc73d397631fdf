/*
 * Starts a run by clearing what an earlier one left and then bringing up each part in an order the
 * later parts rely on: search paths before the settings file, settings before the stores that need
 * a secret from them, and the title scene last. Ending a run does the same clearing. The settings
 * and two resume flags are the state kept here between calls.
 */
#include "app/GameBoot.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#include "app/UIManager.h"
#include "art/ArtTemplates.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/DeviceFolders.h"
#include "engine/sdk/LocalGameServices.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SqliteStore.h"
#include "text/LanguageManager.h"

namespace fs = std::filesystem;

namespace {

// Two flags, because they end separately: EndResume clears the first, and the first ReportResume
// clears the second.
bool gResumePending = false;
bool gResumeUnreported = false;

// Empty before BootGame and after ShutdownGame; GameSettings then falls back to the built-in
// settings.
std::optional<engine::Settings>& Loaded() {
    static std::optional<engine::Settings> settings;
    return settings;
}

// Everything a previous run (or test) may have left behind. Objects go first: their destroy
// hooks may still write to the stores.
void ResetEngine() {
    engine::World::Reset();
    engine::PlayerPrefs::Close();
    engine::Input::Reset();
    engine::Device::Reset();
    engine::DeviceClock::Reset();
}

void OpenStores(const BootOptions& options, const std::string& secret) {
    const std::string dir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    if (dir.empty()) {
        engine::LogError(
            "storage: no data folder (no home folder and no --data-dir); the game runs on "
            "a memory store and nothing will be saved");
        engine::PlayerPrefs::OpenMemory(secret);
        engine::LocalGameServices::Activate({});
        return;
    }
    engine::PlayerPrefs::Open(engine::OpenStoreOrMemory(dir), secret);
    // The game-services platform keeps its account and saved games beside the game's store,
    // not in it: a fresh install of the game finds the player's cloud copy again.
    engine::LocalGameServices::Activate((fs::path(dir) / "gameservices").string());
    // The handlers look UIManager up when they fire, not now, when no scene has been loaded yet.
    engine::PlayerPrefs::SetSaveFailedHandler(
        [] { UIManager::Instance()->OpenMsgPopup_OneBtn("SaveFailed"); });
    engine::PlayerPrefs::SetRepairedHandler(
        [] { UIManager::Instance()->OpenMsgPopup_OneBtn("SaveRepaired"); });
}

void StartClock(const BootOptions& options) {
    if (options.clock) {
        // Parse in CommandLine already refuses bad text, so the error below is for callers that
        // fill BootOptions themselves. After it the choice falls through to the real clock.
        if (std::optional<int64_t> at = engine::DeviceClock::Parse(*options.clock)) {
            engine::DeviceClock::Set(*at);
            return;
        }
        engine::LogError(
            "clock: \"{}\" is not a date-time like 2026-12-23T10:30:00; using the real clock",
            options.clock->c_str());
    }
    if (options.clockFollowsGameTime)
        engine::DeviceClock::Set(engine::DeviceClock::RealLocalSeconds());
    else
        engine::DeviceClock::UseRealClock();
}

uint64_t SeedFor(const BootOptions& options) {
    if (options.seed) return *options.seed;
    std::random_device device;
    // Each call to the device gives 32 bits; the first fills the upper half. The cast must come
    // before the shift, since a 32-bit value cannot be shifted by 32.
    const uint64_t seed = (static_cast<uint64_t>(device()) << 32) ^ device();
    // Printed so that a run worth repeating can be: --seed gives it back.
    engine::LogInfo("tilerise: seed {}", seed);
    return seed;
}

}  // namespace

std::vector<std::string> AssetDirs() {
    std::vector<fs::path> candidates;
    if (fs::path dir = engine::DeviceFolders::ProgramFolder(); !dir.empty()) {
        candidates.push_back(dir / "assets");
        candidates.push_back(dir / ".." / ".." / "assets");
    }
#ifdef TILERISE_ASSET_DIRS
    {
        const std::string list = TILERISE_ASSET_DIRS;
        size_t start = 0;
        // Splits the list at colons and skips empty pieces: "a::b" gives a and b. For the last
        // piece find returns npos, min turns that into the size, and start then passes the size
        // and ends the loop.
        while (start <= list.size()) {
            const size_t end = std::min(list.find(':', start), list.size());
            if (end > start) candidates.emplace_back(list.substr(start, end - start));
            start = end + 1;
        }
    }
#endif
    candidates.emplace_back("assets");

    std::vector<std::string> dirs;
    std::vector<fs::path> seen;
    for (const fs::path& dir : candidates) {
        std::error_code error;
        if (!fs::is_directory(dir, error)) continue;
        // Folders are compared in canonical form, so one reached by two routes is listed once, at
        // its earlier place. The error code keeps a folder that cannot be read from throwing; it
        // is skipped.
        const fs::path canonical = fs::weakly_canonical(dir, error);
        if (error || std::find(seen.begin(), seen.end(), canonical) != seen.end()) continue;
        seen.push_back(canonical);
        dirs.push_back(canonical.string());
    }
    // The list is never empty; BootGame calls front() on it.
    if (dirs.empty()) dirs.push_back("assets");
    return dirs;
}

bool ResumePending() { return gResumePending; }
void EndResume() { gResumePending = false; }

void ReportResume(const char* where) {
    // Silent without --resume and after the first report, so callers need not check either.
    if (!gResumeUnreported) return;
    gResumeUnreported = false;
    std::printf("resume: %s\n", where);
    std::fflush(stdout);
}

std::string DefaultDataDir() { return engine::DeviceFolders::DataFolder("tilerise"); }

// The result is a reference into Loaded() or the static fallback. ShutdownGame destroys the loaded
// settings, so do not keep the reference beyond the run.
const engine::Settings& GameSettings() {
    static const engine::Settings builtIn = engine::Settings::BuiltIn();
    return Loaded() ? *Loaded() : builtIn;
}

void BootGame(const BootOptions& options) {
    ResetEngine();

    const std::vector<std::string> dirs = AssetDirs();
    engine::Resources::SetSearchPaths(dirs);
    art::RegisterArtTemplates();
    const std::optional<std::string> shipped = engine::Resources::ResolveFile("settings.json");
    Loaded() = engine::Settings::Load(shipped ? *shipped : dirs.front() + "/settings.json",
                                      options.settingsFile);
    // A table key of the right form can still be the wrong one, which would empty every text.
    Loaded()->Confirm("tableKey", LanguageManager::KeyDeciphersTables,
                      "does not decipher the shipped text tables");

    OpenStores(options, GameSettings().GetString("digestSecret"));
    // Has to follow OpenStores, which opens the store that PlayerPrefs hands over here.
    engine::Device::KeepIdentifierIn(engine::PlayerPrefs::Plain());
    engine::Random::InitState(SeedFor(options));

    // With 0 on either side the screen keeps the size it has after ResetEngine.
    if (options.screenWidth > 0 && options.screenHeight > 0)
        engine::Device::SetScreenSize(options.screenWidth, options.screenHeight);
    if (options.safeArea) engine::Device::SetSafeArea(*options.safeArea);
    engine::Device::SetSystemLanguage(options.lang.empty() ? "English" : options.lang);
    StartClock(options);

    gResumePending = gResumeUnreported = options.resume;
    engine::SceneManager::LoadSceneAsync("title");
}

void ShutdownGame() {
    // Runs before the settings are dropped, so destroy hooks that ask GameSettings still get this
    // run's values.
    ResetEngine();
    gResumePending = gResumeUnreported = false;
    Loaded().reset();
}
