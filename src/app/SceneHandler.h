// The scene changes between the lobby and the board, behind a black fade.
#pragma once

#include <string>

#include "app/ManagerTemplate.h"
#include "app/SceneBase.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

class MetroGame;
class MainScene;

// Every scene change passes through the blank scene "empty", so the old scene is gone before
// the new one is built, and happens behind a full-screen fade so the player never sees a
// half-built scene. One change runs at a time: a request while loading is ignored. The
// handler also hands out the current scene's controller (the board or the lobby), found
// afresh after each change, so nobody keeps a pointer into a destroyed scene.
class SceneHandler : public ManagerTemplate<SceneHandler> {
public:
    enum eSceneType : int { None = 0, Title = 1, Main = 2, Game = 3, Empty = 4, End = 5 };

    static constexpr float kFadeSeconds = 0.75f;

    // From the request of a scene change until its fade-out begins.
    bool bIsLoading = false;
    const engine::Color mFadeAlpha_Zero{0, 0, 0, 0};
    const engine::Color mFadeAlpha_One{0, 0, 0, 1};
    // The scene that was active when the last change was asked for.
    std::string prevScene;
    engine::Ref<engine::Image> mFadeImage;
    engine::Ref<engine::GameObject> mFadeCanvas;

    void Init() override;

    void LoadMain();
    // Loads the board with the stage and level selected in StageManager.
    void LoadGame();
    // Transparent to black.
    void FadeIn();
    // Black back to the scene; loading counts as over from here.
    void FadeOut();
    void FadeComplete();
    const std::string& GetPrevSceneName() const { return prevScene; }

    // The board's controller while the game scene is loaded, else null.
    MetroGame* metroGame();
    // The same lookup for another controller type (tests use stand-ins).
    template <typename T>
    T* metroGame() {
        return FindController<T>(mMetroGame);
    }
    // The lobby's controller while the lobby is loaded, else null.
    template <typename T = MainScene>
    T* mainScene() {
        return FindController<T>(mMainscene);
    }

private:
    engine::Coroutine Co_LoadMainScene();
    engine::Coroutine Co_LoadGameScene();
    // Loads a scene as the only one and waits, frame by frame, until it is there.
    static engine::Coroutine LoadOnly(std::string name);
    void FadeUpdate(engine::Color color);
    // Runs one fade; a new fade replaces one still running.
    void Fade(engine::Color from, engine::Color to, bool completes);

    // The cached controller while its scene lives; otherwise the one in the loaded scenes.
    template <typename T>
    T* FindController(engine::Ref<SceneBase>& cache) {
        if (T* cached = dynamic_cast<T*>(cache.Get())) return cached;
        T* found = engine::GameObject::FindObjectOfType<T>();
        cache.Reset(found);
        return found;
    }

    engine::Ref<SceneBase> mMetroGame;
    engine::Ref<SceneBase> mMainscene;
};
