// The showcase's costs, drawn by the GL ES 3 renderer into a hidden context at 1080 × 1920 and
// finished on the GPU (glFinish), so that a software rasteriser's work is inside the time:
// - a frame of the description popup over the lobby, its building drawn into a texture by the
//   popup's own camera (goal: median under 4 ms on Mesa's software renderer);
// - a capture: reading the drawn frame back (the part on the main thread, goal under 50 ms)
//   and its PNG encoding and writing, which run off the main thread (goal: under 150 ms for
//   the two).
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../../unit/ScratchDir.h"
#include "BenchDisplay.h"
#include "app/GameBoot.h"
#include "app/UIManager.h"
#include "engine/core/Texture.h"
#include "engine/driver/Driver.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/sdk/Share.h"
#include "showcase/DescriptionPopUp.h"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

// The lobby with the description of a stage's Master goal open, the way the gallery opens
// it, drawn in this process.
class DescriptionScene {
public:
    explicit DescriptionScene(int stage) {
        BootOptions boot;
        boot.dataDir = data_.Path().string();
        boot.seed = 5;
        boot.clock = "2026-01-05T09:00:00";
        boot.clockFollowsGameTime = true;
        boot.screenWidth = kWidth;
        boot.screenHeight = kHeight;
        BootGame(boot);
        driver_.Run("frames 1");
        driver_.Run("tap Canvas/NextSceneBtn");
        for (int i = 0; i < 20 && driver_.Run("state").value("scene", "") != "main"; ++i)
            driver_.Run("wait 0.5");
        driver_.Run("wait 1");
        if (!driver_.Run("state")["ad"].is_null()) driver_.Run("tap ad:close");
        driver_.Run("wait 2");
        if (stage < 0) {
            renderer_ = std::make_unique<engine::GlRenderer>();
            engine::Renderer::SetCurrent(renderer_.get());
            return;
        }
        const std::string goal = std::to_string(64 << stage << 4);
        if (const nlohmann::json answer =
                driver_.Run("describe " + std::to_string(stage) + " " + goal);
            !answer.contains("ok")) {
            error_ = "describe answered " + answer.dump();
            return;
        }
        driver_.Run("wait 1");
        renderer_ = std::make_unique<engine::GlRenderer>();
        if (!renderer_->valid()) error_ = "the renderer's shaders do not build on this display";
        engine::Renderer::SetCurrent(renderer_.get());
    }
    ~DescriptionScene() {
        engine::Renderer::SetCurrent(nullptr);
        renderer_.reset();
        ShutdownGame();
        engine::RenderTexture::ReleaseAll();
    }
    const std::string& error() const { return error_; }
    void Update() { driver_.RunFrames(1); }
    void Draw() {
        renderer_->RenderFrame(kWidth, kHeight);
        glFinish();
    }
    engine::GlRenderer& renderer() { return *renderer_; }
    // The popup's camera on or off: the difference is the building's drawing into its texture.
    void DrawModel(bool on) {
        for (const auto& [kind, popup] : UIManager::Instance()->PopUpList())
            if (auto* desc = dynamic_cast<DescriptionPopUp*>(popup.Get()))
                if (engine::Camera* camera = desc->zoomCamera.Get()) camera->set_enabled(on);
    }

private:
    ScratchDir data_;
    engine::HeadlessHost host_;
    engine::Driver driver_{host_};
    std::unique_ptr<engine::GlRenderer> renderer_;
    std::string error_;
};

bool Ready(benchmark::State& state, DescriptionScene& scene) {
    if (scene.error().empty()) return true;
    state.SkipWithError(scene.error().c_str());
    return false;
}

bool OpenDisplay(benchmark::State& state) {
    std::string why;
    if (glbench::BenchDisplay::Open(why)) return true;
    state.SkipWithError(why.c_str());
    return false;
}

void BM_DescriptionFrame(benchmark::State& state) {
    if (!OpenDisplay(state)) return;
    DescriptionScene scene(static_cast<int>(state.range(0)));
    if (!Ready(state, scene)) return;
    scene.DrawModel(state.range(1) != 0);
    scene.Draw();
    for (auto _ : state) {
        state.PauseTiming();
        scene.Update();
        state.ResumeTiming();
        scene.Draw();
    }
    state.counters["draw_calls"] = scene.renderer().lastFrame().drawCalls;
    state.counters["cameras"] = scene.renderer().lastFrame().cameras;
}
// Stage -1 is the lobby alone; "model" 0 leaves the building undrawn.
BENCHMARK(BM_DescriptionFrame)
    ->ArgNames({"stage", "model"})
    ->Args({-1, 0})
    ->Args({0, 1})
    ->Args({6, 1})
    ->Args({6, 0})
    ->Unit(benchmark::kMillisecond);

// The main thread's part of a capture: the frame read back into a picture.
void BM_CaptureReadBack(benchmark::State& state) {
    if (!OpenDisplay(state)) return;
    DescriptionScene scene(6);
    if (!Ready(state, scene)) return;
    scene.Draw();
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    for (auto _ : state) {
        if (!scene.renderer().ReadPixels(rgba, width, height)) {
            state.SkipWithError("no frame to read");
            return;
        }
        engine::Texture picture("ScreenShot", width, height);
        picture.pixels() = std::move(rgba);
        benchmark::DoNotOptimize(picture.pixels().data());
    }
}
BENCHMARK(BM_CaptureReadBack)->Unit(benchmark::kMillisecond);

// The worker's part: the picture encoded as a PNG and written to a new file.
void BM_CapturePngSave(benchmark::State& state) {
    if (!OpenDisplay(state)) return;
    DescriptionScene scene(6);
    if (!Ready(state, scene)) return;
    scene.Draw();
    auto picture = std::make_shared<engine::Texture>("ScreenShot", kWidth, kHeight);
    int width = 0, height = 0;
    scene.renderer().ReadPixels(picture->pixels(), width, height);
    ScratchDir out;
    for (auto _ : state) {
        const engine::Share::Result r =
            engine::FolderShare::SavePng(*picture, out.Path().string(), "ScreenShot");
        if (!r.ok) {
            state.SkipWithError(r.error.c_str());
            return;
        }
    }
}
BENCHMARK(BM_CapturePngSave)->Unit(benchmark::kMillisecond);

}  // namespace
