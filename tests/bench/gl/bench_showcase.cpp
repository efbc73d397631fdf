// The showcase's costs, drawn by the GL ES 3 renderer into a hidden context at 1080 × 1920 and
// finished on the GPU (glFinish), so that a software rasteriser's work is inside the time:
// - a frame of the description popup over the lobby, its building drawn into a texture by the
//   popup's own camera (goal: median under 4 ms on Mesa's software renderer), kept or drawn
//   anew in full;
// - a capture: reading the drawn frame back (the part on the main thread, goal under 50 ms)
//   and its PNG encoding and writing, which run off the main thread (goal: under 150 ms for
//   the two).
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BenchDisplay.h"
#include "GameScene.h"
#include "app/UIManager.h"
#include "engine/core/Texture.h"
#include "engine/core/Transform.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/sdk/Share.h"
#include "showcase/DescriptionPopUp.h"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

// The lobby with the description of a stage's Master goal open, the way the gallery opens
// it, drawn in this process; stage -1 is the lobby alone.
class DescriptionScene : public glbench::DrawnGame {
public:
    explicit DescriptionScene(int stage) : DrawnGame(kWidth, kHeight) {
        Run("frames 1");
        Run("tap Canvas/NextSceneBtn");
        for (int i = 0; i < 20 && Run("state").value("scene", "") != "main"; ++i) Run("wait 0.5");
        Run("wait 1");
        if (!Run("state")["ad"].is_null()) Run("tap ad:close");
        Run("wait 2");
        if (stage >= 0) {
            const std::string goal = std::to_string(64 << stage << 4);
            if (const nlohmann::json answer = Run("describe " + std::to_string(stage) + " " + goal);
                !answer.contains("ok")) {
                Fail("describe answered " + answer.dump());
                return;
            }
            Run("wait 1");
        }
        StartDrawing();
    }
    // The popup's camera on or off: the difference is the building's drawing into its texture.
    void DrawModel(bool on) {
        if (engine::Camera* camera = ModelCamera()) camera->set_enabled(on);
    }
    // Swings the popup's camera a little around the building, the other way each frame, as a
    // finger turning the model does.
    void TurnModel() {
        engine::Camera* camera = ModelCamera();
        if (!camera) return;
        engine::Transform* t = camera->transform();
        turnedRight_ = !turnedRight_;
        t->set_eulerAngles(t->eulerAngles() + engine::Vector3{0, turnedRight_ ? 1.0f : -1.0f, 0});
    }

private:
    engine::Camera* ModelCamera() const {
        for (const auto& [kind, popup] : UIManager::Instance()->PopUpList())
            if (auto* desc = dynamic_cast<DescriptionPopUp*>(popup.Get()))
                return desc->zoomCamera.Get();
        return nullptr;
    }
    bool turnedRight_ = false;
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

enum class Frames { AsTheyCome, Turning, Redrawn };

void DescriptionFrames(benchmark::State& state, Frames frames) {
    if (!OpenDisplay(state)) return;
    DescriptionScene scene(static_cast<int>(state.range(0)));
    if (!Ready(state, scene)) return;
    scene.DrawModel(state.range(1) != 0);
    scene.redrawEveryFrame = frames == Frames::Redrawn;
    scene.Draw();
    scene.StartCounting();
    for (auto _ : state) {
        state.PauseTiming();
        scene.Update();
        if (frames == Frames::Turning) scene.TurnModel();
        state.ResumeTiming();
        scene.Draw();
    }
    scene.Report(state);
}

// The popup as it is read: its pictures are kept.
void BM_DescriptionFrame(benchmark::State& state) { DescriptionFrames(state, Frames::AsTheyCome); }
// The model turning: its texture and what lies over the popup's dimmer drawn every frame.
void BM_DescriptionTurning(benchmark::State& state) { DescriptionFrames(state, Frames::Turning); }
// Every frame drawn in full, the lobby under the popup too.
void BM_DescriptionRedraw(benchmark::State& state) { DescriptionFrames(state, Frames::Redrawn); }
// "model" 0 leaves the building undrawn.
BENCHMARK(BM_DescriptionFrame)
    ->ArgNames({"stage", "model"})
    ->Args({-1, 0})
    ->Args({0, 1})
    ->Args({6, 1})
    ->Args({6, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DescriptionTurning)
    ->ArgNames({"stage", "model"})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DescriptionRedraw)
    ->ArgNames({"stage", "model"})
    ->Args({0, 1})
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
