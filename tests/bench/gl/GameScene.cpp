/*
 * Boots the whole game inside the benchmark's process, steers it with the driver's text commands
 * and draws it through the GL renderer, adding up what each frame cost. A derived constructor
 * first plays to its scene and then calls StartDrawing, so a scene that fails on the way has an
 * error and no renderer. After that Update moves the game on by one frame and Draw paints it.
 * StartCounting clears the totals that Draw adds to and Report averages.
 */
#include "GameScene.h"

#include <GLES3/gl3.h>

#include <ctime>

#include "../../scenario/harness/FullBoard.h"
#include "app/GameBoot.h"
#include "engine/core/GameObject.h"
#include "engine/platform/DeviceClock.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/gl/GlRenderer.h"
#include "progression/TimeTools.h"

namespace glbench {

namespace {

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

DrawnGame::DrawnGame(int screenWidth, int screenHeight)
    : width_(screenWidth), height_(screenHeight) {
    // The fixed seed and clock give each run the same starting conditions.
    BootOptions boot;
    boot.dataDir = data_.Path().string();
    boot.seed = 5;
    boot.clock = "2026-01-05T09:00:00";
    boot.clockFollowsGameTime = true;
    boot.screenWidth = screenWidth;
    boot.screenHeight = screenHeight;
    BootGame(boot);
    Run("prefs set-text ATTENDTIME " + TimeTools::TickText(engine::DeviceClock::Now().seconds));
}

DrawnGame::~DrawnGame() {
    // The current renderer is cleared first, so the engine is not left pointing at the one
    // destroyed next.
    engine::Renderer::SetCurrent(nullptr);
    // The renderer frees its GL objects while the context is still current.
    renderer_.reset();
    ShutdownGame();
    engine::RenderTexture::ReleaseAll();
}

void DrawnGame::StartDrawing() {
    renderer_ = std::make_unique<engine::GlRenderer>();
    engine::Renderer::SetCurrent(renderer_.get());
    if (!renderer_->valid()) Fail("the renderer's shaders do not build on this display");
}

void DrawnGame::Update() { driver_.RunFrames(1); }

void DrawnGame::Draw() {
    if (!renderer_) return;
    const double start = ProcessCpuMs();
    if (redrawEveryFrame) renderer_->Invalidate();
    renderer_->RenderFrame(width_, height_);
    // Waits for the GPU, so that the drawing's work ends before the CPU clock is read again.
    glFinish();
    cpuMs_ += ProcessCpuMs() - start;
    ++frames_;
    redrawn_ += renderer_->lastFrame().redrawn;
    redrawnPixels_ += renderer_->lastFrame().redrawnPixels;
}

const engine::Renderer::FrameStats& DrawnGame::lastFrame() const { return renderer_->lastFrame(); }

void DrawnGame::StartCounting() {
    cpuMs_ = 0;
    frames_ = 0;
    redrawn_ = 0;
    redrawnPixels_ = 0;
}

void DrawnGame::Report(benchmark::State& state) const {
    if (!renderer_) return;
    const engine::Renderer::FrameStats& frame = renderer_->lastFrame();
    state.counters["draw_calls"] = frame.drawCalls;
    state.counters["triangles"] = static_cast<double>(frame.triangles);
    state.counters["cameras"] = frame.cameras;
    // Without counted frames the averages would divide by zero; the last frame's figures above are
    // still reported.
    if (frames_ == 0) return;
    state.counters["frame_cpu_ms"] = cpuMs_ / static_cast<double>(frames_);
    state.counters["redrawn"] = static_cast<double>(redrawn_) / static_cast<double>(frames_);
    // At 1080 × 1920 a screen has 2,073,600 pixels, so that many redrawn over 10 frames gives 0.1.
    state.counters["redrawn_area"] = static_cast<double>(redrawnPixels_) /
                                     static_cast<double>(frames_) /
                                     (static_cast<double>(width_) * height_);
}

GameScene::GameScene(int stage, int screenWidth, int screenHeight)
    : DrawnGame(screenWidth, screenHeight) {
    if (std::string why =
            harness::ReachFullBoard([this](const std::string& line) { return Run(line); }, stage);
        !why.empty()) {
        Fail(std::move(why));
        return;
    }
    // The scene's fade-in and the closed advertisement's fade-out are over within two seconds.
    if (const nlohmann::json answer = Run("wait 2"); !answer.contains("frame")) {
        Fail("\"wait 2\" answered " + answer.dump());
        return;
    }
    StartDrawing();
}

// The first call adds 0.1 to z and the second takes it off again, so the tile does not wander. A
// missing tile returns before the direction flips.
bool GameScene::NudgeTile(int x, int y) {
    engine::GameObject* tile =
        engine::Driver::Resolve("tile:" + std::to_string(x) + "," + std::to_string(y)).object;
    if (!tile) return false;
    nudgedUp_ = !nudgedUp_;
    engine::Transform* t = tile->transform();
    t->set_position(t->position() + engine::Vector3{0, 0, nudgedUp_ ? 0.1f : -0.1f});
    return true;
}

}  // namespace glbench
