// The game on a full board, drawn by the real renderer in this process.
#pragma once

#include <memory>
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
// data folder of its own, plays it through the driver's verbs from the title to a stage's
// board of sixteen buildings, lets its fades finish, and draws it with the GL ES 3 renderer
// into the hidden context of BenchDisplay, as the headless program's --render does. The game's
// frames and the drawing are separate calls, so a benchmark can time either. Needs
// BenchDisplay::Open first.
class GameScene {
public:
    GameScene(int stage, int screenWidth, int screenHeight);
    ~GameScene();
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;

    // Empty when the board stands and the renderer is ready; else what went wrong.
    const std::string& error() const { return error_; }
    // One frame of the game's own work: updates, tweens, the news ticker, the interface.
    void Update();
    // Draws the scene as it stands at the screen's size and waits until the GPU is done.
    void Draw();
    const engine::Renderer::FrameStats& lastFrame() const;

private:
    ScratchDir data_;
    int width_, height_;
    engine::HeadlessHost host_;
    engine::Driver driver_{host_};
    std::unique_ptr<engine::GlRenderer> renderer_;
    std::string error_;
};

}  // namespace glbench
