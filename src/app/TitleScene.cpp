/*
 * Wires up the title screen when its object is created: it starts ads and music, finds the canvas
 * by path, and hooks the start button and version text below it. A press sets isStartLoading and,
 * after a delay, asks SceneHandler for the lobby.
 */
#include "app/TitleScene.h"

#include "app/SceneHandler.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/AdmobManager.h"
#include "sound/SoundManager.h"

TILERISE_COMPONENT(TitleScene);

void TitleScene::OnCreate() {
    // Obtaining the ad manager sets it up; asking again changes nothing.
    AdmobManager::Instance()->Init();
    SoundManager::Instance()->PlayTitleMusic();

    canvas = engine::GameObject::Find(canvasPath_);
    engine::GameObject* root = canvas.Get();
    if (!root) return;
    if (engine::Transform* next = root->transform()->Find("NextSceneBtn"))
        if (auto* button = next->gameObject()->GetComponent<engine::Button>())
            button->onClick.AddListener([this] { OnClickStart(); });
    if (engine::Transform* version = root->transform()->Find("versionCode"))
        if (auto* text = version->gameObject()->GetComponent<engine::Text>())
            text->text = engine::Device::appVersion();
}

void TitleScene::OnClickStart() {
    if (isStartLoading) return;
    isStartLoading = true;
    // The flag is already set during this one-second delay, so further taps cannot queue a second
    // call.
    Invoke([] { SceneHandler::Instance()->LoadMain(); }, TITLE_DELAY_TIME);
}

// Shares isStartLoading with OnClickStart, so whichever runs first turns the other into a no-op.
void TitleScene::OnClickNextBtn() {
    if (isStartLoading) return;
    isStartLoading = true;
    SceneHandler::Instance()->FadeIn();
}

void TitleScene::Properties(engine::PropertyVisitor& v) { v("canvas", canvasPath_); }
