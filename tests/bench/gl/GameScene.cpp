#include "GameScene.h"

#include <GLES3/gl3.h>

#include "../../scenario/harness/FullBoard.h"
#include "app/GameBoot.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/gl/GlRenderer.h"

namespace glbench {

GameScene::GameScene(int stage, int screenWidth, int screenHeight)
    : width_(screenWidth), height_(screenHeight) {
    BootOptions boot;
    boot.dataDir = data_.Path().string();
    boot.seed = 5;
    boot.clock = "2026-01-05T09:00:00";
    boot.clockFollowsGameTime = true;
    boot.screenWidth = screenWidth;
    boot.screenHeight = screenHeight;
    BootGame(boot);
    error_ = harness::ReachFullBoard([this](const std::string& line) { return driver_.Run(line); },
                                     stage);
    if (!error_.empty()) return;
    // The scene's fade-in and the closed advertisement's fade-out are over within two seconds;
    // what is drawn from then on is the board as a player sees it most of the time.
    if (const nlohmann::json answer = driver_.Run("wait 2"); !answer.contains("frame")) {
        error_ = "\"wait 2\" answered " + answer.dump();
        return;
    }
    renderer_ = std::make_unique<engine::GlRenderer>();
    if (!renderer_->valid()) {
        error_ = "the renderer's shaders do not build on this display";
        return;
    }
    engine::Renderer::SetCurrent(renderer_.get());
}

GameScene::~GameScene() {
    engine::Renderer::SetCurrent(nullptr);
    // The renderer frees its GL objects while the context is still current.
    renderer_.reset();
    ShutdownGame();
    engine::RenderTexture::ReleaseAll();
}

void GameScene::Update() { driver_.RunFrames(1); }

void GameScene::Draw() {
    renderer_->RenderFrame(width_, height_);
    glFinish();
}

const engine::Renderer::FrameStats& GameScene::lastFrame() const { return renderer_->lastFrame(); }

}  // namespace glbench
