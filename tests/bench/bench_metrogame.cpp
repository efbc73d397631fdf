// Cost of the board controller's work on the real game scene: one move on a full board with
// every report it makes and the slide tweens it starts (memory store; goal under 5 µs), one
// whole turn with the SQLite store, frames running between turns as in a game (goal under
// 250 µs on the main thread), and one frame of the board's logic while 16 tiles really slide
// (goal under 200 µs).
#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "board/LandTileAnimator.h"
#include "board/MetroGame.h"
#include "board/ObjectPool.h"
#include "board/risingText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "progression/StageManager.h"

namespace {

constexpr float kFrame = BenchGame::kFrame;

// The game scene of the last level (its goal is never reached here), set up and waiting for
// input, on the SQLite store of a scratch folder or on a memory store.
class Board {
    BenchGame session_;

public:
    explicit Board(bool sqlite) : session_(BenchGame::Options{.memoryStore = !sqlite}) {
        BenchGame::Frame();
        StageManager* stages = StageManager::Instance();
        stages->iSelectStage = 6;
        stages->iSelectLevel = 2;
        stages->iClearGoal = 65536;
        engine::SceneManager::LoadSceneAsync("game");
        for (int i = 0; i < 3; ++i) engine::World::Frame(kFrame);
        game = engine::GameObject::FindObjectOfType<MetroGame>();
    }

    MetroGame* game = nullptr;
};

// Every column holds two pairs, so a move left makes eight merges and twelve slides.
Grid FullOfPairs() {
    Grid full;
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) full[x][y] = 2 << (y + (x / 2) * 4);
    return full;
}

void BM_MetroGameMoveOnFullBoard(benchmark::State& state) {
    Board board(false);
    MetroGame* game = board.game;
    if (!game) return state.SkipWithError("no board in the game scene");
    const Grid full = FullOfPairs();
    game->grid = full;
    game->showTheGrid();
    int move = 0;
    for (auto _ : state) {
        if (++move % 16 == 0) {
            // Every merge plays its sound; the half second a player takes between moves lets
            // the finished ones go, which a run of moves alone never does.
            state.PauseTiming();
            for (int i = 0; i < 30; ++i) engine::World::Frame(kFrame);
            state.ResumeTiming();
        }
        game->grid = full;
        game->bgrid = {};
        game->_heighstBuildValue = 2;
        // As in the turn cycle: the move's writes reach the store as one turn.
        engine::StoreTurn turn;
        benchmark::DoNotOptimize(game->moveLeft());
        game->animateTiles();
    }
}
BENCHMARK(BM_MetroGameMoveOnFullBoard);

// A turn with two merges as the frame routine plays it, without the frames between: the
// undo snapshot, the move and its slides, the tile rebuild, the new tile, the end and goal
// tests and the continue data.
void BM_MetroGameWholeTurnOnSqlite(benchmark::State& state) {
    Board board(true);
    MetroGame* game = board.game;
    if (!game) return state.SkipWithError("no board in the game scene");
    Grid start{};
    start[0][0] = start[1][0] = 2;
    start[2][0] = 4;
    start[0][1] = start[2][1] = 8;
    start[0][2] = 16;
    start[1][2] = 32;
    start[3][3] = 2;
    game->grid = start;
    game->showTheGrid();
    int turn = 0;
    for (auto _ : state) {
        // A third of a second between moves, as a quick player leaves: the slides and sounds
        // of the last turn finish, and the writer commits it.
        state.PauseTiming();
        for (int i = 0; i < 20; ++i) engine::World::Frame(kFrame);
        if (++turn % 8 == 0) {
            // The rising texts of the merges go back to their pool after a hundred frames.
            for (risingText* text : engine::GameObject::FindObjectsOfType<risingText>())
                ObjectPool::Instance()->ReturnRisingText(text->gameObject());
        }
        state.ResumeTiming();
        game->grid = start;
        game->bgrid = {};
        game->GridStack.Clear();
        game->SaveCurrentGrid();
        game->success = game->moveLeft();
        game->animateTiles();
        game->showTheGrid();
        game->generateRandomTile();
        benchmark::DoNotOptimize(game->gameEnded());
        benchmark::DoNotOptimize(game->CheckClearCondition());
        game->SaveContinueData();
    }
}
BENCHMARK(BM_MetroGameWholeTurnOnSqlite);

// The frame routine while every tile of a full board slides, with the tweens that move them.
// The frame count advances as the world's frame does: a tween starts moving in the frame after
// the one that made it.
void BM_MetroGameFrameWhileTilesSlide(benchmark::State& state) {
    Board board(false);
    MetroGame* game = board.game;
    if (!game) return state.SkipWithError("no board in the game scene");
    game->grid = FullOfPairs();
    game->showTheGrid();
    engine::Time::deltaTime = kFrame;
    engine::GameObject* watched = game->mListTile.empty() ? nullptr : game->mListTile[0].Get();
    float travelled = 0;
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 5 == 0) {
            state.PauseTiming();
            // Every tile slides one cell along x and back: never finished within five frames.
            for (const engine::Ref<engine::GameObject>& ref : game->mListTile) {
                engine::GameObject* tile = ref.Get();
                auto* animator = tile ? tile->GetComponent<LandTileAnimator>() : nullptr;
                if (!animator) continue;
                engine::Tween::Cancel(tile);
                const engine::Vector3 at = tile->transform()->position();
                animator->setPosition(at, at + engine::Vector3{frame % 2 ? 20.0f : -20.0f, 0, 0});
                animator->animatePositionChange();
            }
            game->gameState = MetroGame::GameStates::checkAnimation;
            state.ResumeTiming();
        }
        const engine::Vector3 before =
            watched ? watched->transform()->position() : engine::Vector3{};
        ++engine::Time::frameCount;
        game->Update();
        engine::TweenSystem::Instance().Update();
        if (watched) travelled += (watched->transform()->position() - before).magnitude();
    }
    if (travelled <= 0) state.SkipWithError("no tile moved: the frames measured no slide");
}
BENCHMARK(BM_MetroGameFrameWhileTilesSlide);

// A whole frame of the game scene while the board waits for the player: every component's
// hooks, the interface layout, tweens and coroutines (no drawing). Goal: under 20 µs.
void BM_MetroGameIdleFrame(benchmark::State& state) {
    Board board(false);
    if (!board.game) return state.SkipWithError("no board in the game scene");
    for (int i = 0; i < 120; ++i) engine::World::Frame(kFrame);
    for (auto _ : state) engine::World::Frame(kFrame);
}
BENCHMARK(BM_MetroGameIdleFrame);

}  // namespace
