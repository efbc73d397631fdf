/*
 * Boots the game with fixed settings for a benchmark, drives it through driver commands and frames
 * of constant length, and shuts it down on destruction.
 */
#include "BenchGame.h"

#include "app/GameBoot.h"
#include "engine/core/World.h"
#include "engine/sdk/LocalAds.h"
#include "engine/storage/PlayerPrefs.h"

BenchGame::BenchGame(const Options& options) {
    BootOptions boot;
    boot.dataDir = dir_.Path().string();
    boot.seed = 1;
    boot.clock = "2026-01-05T09:00:00";
    boot.clockFollowsGameTime = true;
    boot.screenWidth = options.screenWidth;
    boot.screenHeight = options.screenHeight;
    BootGame(boot);
    if (options.memoryStore) {
        engine::PlayerPrefs::Close();
        engine::PlayerPrefs::OpenMemory(GameSettings().GetString("digestSecret"));
    }
}

BenchGame::~BenchGame() { ShutdownGame(); }

void BenchGame::Frame() { engine::World::Frame(kFrame); }

void BenchGame::Step() {
    if (engine::LocalAds::Shown()) driver_.Run("tap ad:close");
    Frame();
}

bool BenchGame::StartFromTitle(const std::function<bool()>& done, int frames) {
    driver_.Run("tap Canvas/NextSceneBtn");
    // The condition is tested before each step, so one that holds right after the tap costs no
    // frame. It is asked again for the result, so done must bear repeated calls.
    for (int i = 0; i < frames && !done(); ++i) Step();
    return done();
}
