// The game drawn by the real renderer in this process: the one fixture of the frame benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "../../unit/ScratchDir.h"
#include "engine/driver/Driver.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "engine/render/Renderer.h"

namespace engine {
class GlRenderer;
}

namespace glbench {

// A frame's cost is the cost of what a player looks at, so this boots the whole game on a
// data folder of its own, as a player who already had today's delivery truck (the truck's
// popup would otherwise cover whatever is measured), plays it through the driver's verbs and
// draws it with the GL ES 3 renderer into the hidden context of BenchDisplay, as the headless
// program's --render does. The game's frames and the drawing are separate calls, so a
// benchmark can time either. Needs BenchDisplay::Open first.
class DrawnGame {
public:
    DrawnGame(int screenWidth, int screenHeight);
    virtual ~DrawnGame();
    DrawnGame(const DrawnGame&) = delete;
    DrawnGame& operator=(const DrawnGame&) = delete;

    // Empty when the scene stands and the renderer is ready; else what went wrong.
    const std::string& error() const { return error_; }
    // One frame of the game's own work: updates, tweens, the news ticker, the interface.
    void Update();
    // Draws the scene as it stands at the screen's size and waits until the GPU is done. The
    // renderer keeps a picture that would come out the same; with redrawEveryFrame it is made
    // to draw every frame in full, as while tiles slide or a model turns.
    void Draw();
    bool redrawEveryFrame = false;
    engine::GlRenderer& renderer() { return *renderer_; }
    const engine::Renderer::FrameStats& lastFrame() const;

    // The frames drawn from here on are the ones Report counts.
    void StartCounting();
    // The last frame's draw calls, triangles and cameras; frame_cpu_ms, the CPU time of the
    // whole process (the software renderer's threads included) per frame since StartCounting,
    // which unlike the wall time hardly moves when other programs load the machine; and
    // redrawn, the share of those frames drawn anew rather than kept; redrawn_area, the
    // share of the screen's pixels drawn per frame.
    void Report(benchmark::State& state) const;

protected:
    nlohmann::json Run(const std::string& line) { return driver_.Run(line); }
    // Makes the renderer once the scene stands; sets the error when its shaders do not build.
    void StartDrawing();
    void Fail(std::string why) { error_ = std::move(why); }

private:
    ScratchDir data_;
    int width_, height_;
    engine::HeadlessHost host_;
    engine::Driver driver_{host_};
    std::unique_ptr<engine::GlRenderer> renderer_;
    std::string error_;
    double cpuMs_ = 0;
    int64_t frames_ = 0, redrawn_ = 0, redrawnPixels_ = 0;
};

// A stage's board of sixteen buildings, reached from the title, its fades finished: the board
// as a player sees it most of the time.
class GameScene : public DrawnGame {
public:
    GameScene(int stage, int screenWidth, int screenHeight);
    // Moves the building of cell (x, y) a little, back and forth frame by frame, as a tile
    // sliding moves; false when there is none.
    bool NudgeTile(int x, int y);

private:
    bool nudgedUp_ = false;
};

}  // namespace glbench
