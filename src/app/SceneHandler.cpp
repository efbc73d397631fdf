/*
 * Carries the game from one scene to the next behind a fade. A load request raises bIsLoading,
 * starts the fade-in and hands over to a coroutine, which waits out the fade, loads "empty" and
 * then the target, and ends with FadeOut, whose completion may bring back the banner ad. While
 * bIsLoading is set, a further request starts no load. The board's load also shares a flag with
 * ObjectPool: LoadGame lowers it, and the coroutine holds the fade until it is raised. Static
 * initialisation adds a driver command and a loading check that use the same path.
 */
#include "app/SceneHandler.h"

#include <charconv>
#include <string>

#include "app/Constant.h"
#include "app/GameBoot.h"
#include "app/ResourceManager.h"
#include "app/UIManager.h"
#include "board/EffectManager.h"
#include "board/MetroGame.h"
#include "board/ObjectPool.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/driver/Driver.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/Tween.h"
#include "progression/GetValue.h"
#include "progression/StageManager.h"
#include "services/AdmobManager.h"

TILERISE_COMPONENT(SceneHandler);

namespace {

const std::string& ActiveSceneName() { return engine::SceneManager::GetActiveScene()->name(); }

// A whole number from 0 to below end, or -1.
int IndexBelow(const std::string& text, int end) {
    int value = -1;
    const char* last = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), last, value);
    // The whole text must be the number. With end 7, "3" gives 3, while "3x" stops before the end,
    // "7" is out of range and an empty text fails to parse, so these give -1.
    return ec == std::errc() && ptr == last && value >= 0 && value < end ? value : -1;
}

// `start STAGE LEVEL`: selects a level as the level select does and loads the board.
nlohmann::json StartCommand(engine::Driver&, const engine::Driver::Command& c) {
    const auto& a = c.args();
    const int stage = a.size() == 2 ? IndexBelow(a[0], Constant::STAGE_COUNT) : -1;
    const int level = a.size() == 2 ? IndexBelow(a[1], Constant::LEVEL_COUNT) : -1;
    if (stage < 0 || level < 0)
        return engine::Driver::Error("usage: start STAGE LEVEL, with STAGE 0-6 and LEVEL 0-2");
    SceneHandler* handler = SceneHandler::Instance();
    if (handler->bIsLoading)
        return engine::Driver::Error("start: a scene change is already running");
    StageManager* stages = StageManager::Instance();
    // The selection has to be in place before LoadGame, which stores the stage and level from
    // StageManager as the ones to continue.
    stages->iSelectStage = stage;
    stages->iSelectLevel = level;
    stages->iClearGoal = GetValue::Instance()->GetGoalValue(stage, level);
    handler->LoadGame();
    return {{"ok", true}};
}

// `state` reports loading from the request until the fade-out begins, as the game's own
// input guards see it.
[[maybe_unused]] const bool kDriverBound = [] {
    engine::Driver::AddLoadingCheck("SceneHandler", [] {
        // Reads sInstance directly because Instance would create the handler, and a mere state
        // query should not do that.
        SceneHandler* handler = SceneHandler::sInstance.Get();
        return handler && handler->bIsLoading;
    });
    engine::Driver::AddCommand("start", StartCommand);
    return true;
}();

}  // namespace

void SceneHandler::Init() {
    // A canvas already placed under the handler is used as it is; otherwise one is made from the
    // template. If neither works, mFadeImage stays empty and FadeUpdate does nothing, but scene
    // changes still run.
    engine::Transform* canvas = transform()->Find("FadeCanvas");
    if (!canvas) {
        engine::GameObject* made = engine::Instantiate(
            engine::Resources::LoadTemplate("Prefabs/UI_prefabs/FadeCanvas"), transform());
        if (made) {
            made->set_name("FadeCanvas");
            made->transform()->localScale = engine::Vector3::one();
            made->transform()->localPosition = engine::Vector3::zero();
            canvas = made->transform();
        }
    }
    // The popup manager comes into being with the first scene change; the fade canvas
    // sorts above its popups, so a fade covers an open popup too.
    UIManager::Instance();
    if (canvas) {
        mFadeCanvas = canvas->gameObject();
        if (engine::Transform* fade = canvas->Find("Fade"))
            mFadeImage = fade->gameObject()->GetComponent<engine::Image>();
    }
    FadeUpdate(mFadeAlpha_Zero);
    ManagerBase::Init();
}

void SceneHandler::FadeUpdate(engine::Color color) {
    if (engine::Image* image = mFadeImage.Get()) image->color = color;
}

void SceneHandler::Fade(engine::Color from, engine::Color to, bool completes) {
    // Stops a fade still running on this object, so that two tweens do not write the image's
    // colour in turn.
    engine::Tween::Cancel(gameObject());
    auto tween = engine::Tween::Color(gameObject(), from, to, kFadeSeconds)
                     .OnUpdate([this](engine::Color c) { FadeUpdate(c); });
    // Only the fade-out asks for this; after a fade-in the coroutine carries on by its own timer.
    if (completes) tween.OnComplete([this] { FadeComplete(); });
}

void SceneHandler::FadeIn() { Fade(mFadeAlpha_Zero, mFadeAlpha_One, false); }

void SceneHandler::FadeOut() {
    AdmobManager::Instance()->HideBannerAD();
    Fade(mFadeAlpha_One, mFadeAlpha_Zero, true);
    // Cleared as the fade-out starts, not when it ends, so a new load is accepted while the
    // picture is still clearing; its fade-in then cancels this one.
    bIsLoading = false;
}

void SceneHandler::FadeComplete() {
    if (ActiveSceneName() == "game") ReportResume("board");
    // The banner needs all three: stored continue data, the board as the active scene, and no
    // start-boost popup in front.
    if (engine::PlayerPrefs::HasKey("ContinueData") && ActiveSceneName() == "game" &&
        !UIManager::Instance()->CheckCurrentPopUpFocus(UIManager::StartBoost))
        AdmobManager::Instance()->ShowBannerAD();
}

MetroGame* SceneHandler::metroGame() { return FindController<MetroGame>(mMetroGame); }

void SceneHandler::LoadMain() {
    prevScene = ActiveSceneName();
    if (bIsLoading) return;
    bIsLoading = true;
    FadeIn();
    StartCoroutine(Co_LoadMainScene());
}

void SceneHandler::LoadGame() {
    if (bIsLoading) return;
    prevScene = ActiveSceneName();
    bIsLoading = true;
    FadeIn();
    // Lowered before the coroutine starts; a true left from the previous board would end the wait
    // in Co_LoadGameScene at once and uncover an unfinished board.
    ObjectPool::Instance()->bLoadComplete_LandTile = false;
    StageManager* stages = StageManager::Instance();
    engine::PlayerPrefs::SetInt("ContinueStage", stages->iSelectStage);
    engine::PlayerPrefs::SetInt("ContinueLevel", stages->iSelectLevel);
    StartCoroutine(Co_LoadGameScene());
}

engine::Coroutine SceneHandler::LoadOnly(std::string name) {
    engine::AsyncOperation load = engine::SceneManager::LoadSceneAsync(name);
    while (!load.isDone()) co_await engine::NextFrame();
}

engine::Coroutine SceneHandler::Co_LoadMainScene() {
    // The same length as the fade tween, so the old scene is not replaced before the fade has had
    // time to cover it.
    co_await engine::WaitForSeconds(kFadeSeconds);
    // Asking for the art loader makes and fills it, so the first trip does not wait here.
    while (!ResourceManager::Instance()->bInit) co_await engine::NextFrame();
    while (!EffectManager::Instance()->bInit) co_await engine::NextFrame();
    // The coroutine runs on this manager, whose object outlives scene changes, so it can go on
    // after the old scene is gone. Each load is awaited to its end before the next one is
    // requested.
    co_await LoadOnly("empty");
    co_await LoadOnly("main");
    // Requested once the lobby is loaded but before the fade-out uncovers it.
    AdmobManager::Instance()->ShowIntersititialAD();
    FadeOut();
}

engine::Coroutine SceneHandler::Co_LoadGameScene() {
    co_await engine::WaitForSeconds(kFadeSeconds);
    co_await LoadOnly("empty");
    co_await LoadOnly("game");
    // The board builds its tiles in its first frames; the fade waits for them.
    while (!ObjectPool::Instance()->bLoadComplete_LandTile) co_await engine::NextFrame();
    FadeOut();
}
