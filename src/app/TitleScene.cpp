#include "app/TitleScene.h"

#include <functional>

#include "app/GameBoot.h"
#include "app/SceneHandler.h"
#include "board/MetroGame.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/AdmobManager.h"
#include "services/GameManagerTool.h"
#include "sound/SoundManager.h"
#include "text/LanguageManager.h"

TILERISE_COMPONENT(TitleScene);

namespace {

engine::Text* TextOf(engine::GameObject* g) {
    return g ? g->GetComponent<engine::Text>() : nullptr;
}

// Writes a tweened alpha into the hint's text.
std::function<void(float)> HintAlpha(engine::Ref<engine::GameObject> hint) {
    return [hint](float alpha) {
        if (engine::Text* text = TextOf(hint.Get())) text->color.a = alpha;
    };
}

}  // namespace

void TitleScene::OnCreate() {
    // Obtaining the ad manager sets it up; asking again changes nothing.
    AdmobManager::Instance()->Init();
    // The server client starts by itself: it fetches or restores the day's configuration.
    GameManagerTool::Instance();
    SoundManager::Instance()->PlayTitleMusic();

    canvas = engine::GameObject::Find(canvasPath_);
    engine::GameObject* root = canvas.Get();
    if (!root) return;
    if (engine::Transform* next = root->transform()->Find("NextSceneBtn"))
        if (auto* button = next->gameObject()->GetComponent<engine::Button>())
            button->onClick.AddListener([this] { OnClickStart(); });
    if (engine::Transform* version = root->transform()->Find("versionCode"))
        if (engine::Text* text = TextOf(version->gameObject()))
            text->text = engine::Device::appVersion();
    ShowHint(root);
    FitCamera();
    if (ResumePending()) OnClickStart();
}

void TitleScene::Update() { FitCamera(); }

void TitleScene::OnClickStart() {
    if (isStartLoading) return;
    isStartLoading = true;
    FadeHint();
    Invoke([] { SceneHandler::Instance()->LoadMain(); }, TITLE_DELAY_TIME);
}

void TitleScene::OnClickNextBtn() {
    if (isStartLoading) return;
    isStartLoading = true;
    FadeHint();
    SceneHandler::Instance()->FadeIn();
}

// The language manager comes up here rather than with the lobby: the hint is the first text
// the player reads, and it picks the language and its faces as every later screen sees them.
void TitleScene::ShowHint(engine::GameObject* root) {
    engine::Transform* found = root->transform()->Find("TapToStart");
    engine::Text* text = TextOf(found ? found->gameObject() : nullptr);
    if (!text) return;
    hint_ = found->gameObject();
    text->text = LanguageManager::Instance()->GetMsg(kHintMessageId);
    // A table still on its way (the browser's) shows the hint when it lands.
    LanguageManager::Instance()->Subscribe({this, "ShowHint", [this] {
                                                if (engine::Text* t = TextOf(hint_.Get()))
                                                    t->text = LanguageManager::Instance()->GetMsg(
                                                        kHintMessageId);
                                            }});
    const float full = text->color.a;
    const float faint = full * engine::Mathf::Clamp01(hintFaintAlpha_);
    engine::Tween::Value(hint_.Get(), full, faint, hintPulseSeconds_ / 2)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1)
        .SetLoopPingPong()
        .OnUpdate(HintAlpha(hint_));
}

void TitleScene::FadeHint() {
    engine::GameObject* hint = hint_.Get();
    engine::Text* text = TextOf(hint);
    if (!text) return;
    engine::Tween::Cancel(hint);
    engine::Tween::Value(hint, text->color.a, 0, kHintFadeSeconds).OnUpdate(HintAlpha(hint_));
}

void TitleScene::FitCamera() {
    const int width = engine::Device::screenWidth(), height = engine::Device::screenHeight();
    if (width == cameraFitWidth_ && height == cameraFitHeight_) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    camera->orthographicSize = MetroGame::CameraSizeFor(width, height);
    cameraFitWidth_ = width;
    cameraFitHeight_ = height;
}

void TitleScene::Properties(engine::PropertyVisitor& v) {
    v("canvas", canvasPath_);
    v("hintPulseSeconds", hintPulseSeconds_);
    v("hintFaintAlpha", hintFaintAlpha_);
}
