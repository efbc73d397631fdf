// The lobby's controller: the strip of stage cards, the dots, the button bar, the continue
// question, the unlock sequence, the mission counter and the review request.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "app/SceneBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class StageItem;
class StageSelector;

// The lobby is where every game starts and where progress is shown: seven stage cards on a
// strip over a panorama of the seven cities, moved a stage at a time by a swipe or a dot.
// Before anything else it settles an unfinished game (continue it or drop it); after
// a clear it walks the player through what the clear opened, one announcement at a time,
// with the lobby's own input shut until each one is on screen. Input is taken only when the
// lobby is the thing in front: no popup, no moving strip, no scene change, no ad, nothing
// waiting to be announced.
class MainScene : public SceneBase {
public:
    enum class Movement : int { none = 0, left = 1, right = 2, up = 3, down = 4 };

    // A press must travel further than this many pixels to be a swipe.
    static constexpr float kSwipeDistance = 100;
    static constexpr float kScrollSeconds = 0.3f;
    static constexpr float kRevealSeconds = 1.0f;

    // The continue question is settled (or there was none); until then the frame work idles.
    bool ContinueCheck = false;
    int miCurStageIndex = 0;
    std::array<engine::Ref<StageSelector>, 7> arrSelector;
    const engine::Color SelectedColor{248.0f / 255.0f, 159.0f / 255.0f, 0, 1};
    engine::Ref<engine::GameObject> objScroll;
    engine::Ref<engine::GameObject> objPanorama;
    engine::Ref<engine::Text> modeTitle;
    engine::Ref<engine::Camera> mUI_Camera;
    Movement movement = Movement::none;
    // Where the swipe in progress began, in screen pixels.
    engine::Vector2 firstPressPos;
    bool isScrollMoving = false;
    // Index = stage.
    std::vector<engine::Ref<StageItem>> listStageItem;
    engine::Ref<engine::Image> readerBoardImg;
    engine::Ref<engine::Image> achivementImg;
    engine::Ref<engine::GameObject> missionUnlockEffectObj;
    engine::Ref<engine::GameObject> blockObj;
    // Every path of the lobby is looked up under the controller's parent.
    engine::Ref<engine::Transform> mTrans_Parent;
    bool isFirstUnlockProgress = true;
    bool isFirst = false;
    // The stage the last strip movement went to.
    int stageIndex = 0;

    // The server's promotional banner above the button bar ("SafeArea/Bottom/promoBanner"),
    // shown once the server client has a picture and a web link for it.
    engine::Ref<engine::Image> mImg_PromoBanner;

    void OnCreate() override;
    void OnDestroy() override;
    void Update() override;

    // Opens the banner's link in the browser.
    void OnClickPromoBanner();
    // Shows or hides the banner for what the server client holds now.
    void RefreshPromoBanner();

    // The button bar.
    void OnClickShopBtn();
    void OnClickGalleryBtn();
    void OnClickAchievements();
    void OnClickReaderBoard();
    void OnClickMoreGames();
    void OnClickSetting();
    void OnClickMission();

    // Moves to a stage: by its dot, or to the previous or next one (wrapping round).
    void OnClickSelector(int _index);
    void OnClick_Left();
    void OnClick_Right();

    // How many missions are waiting, and whether a reward is.
    void ActiveMission(bool isActive);
    void PlayUnlockMissionEffect();
    void RefreshLanguage();
    // Forgets the swipe in progress.
    void ResetClickValue();
    void CB_ContinueOK();
    void CB_ContinueCancel();

    // The dots and the title of a stage.
    void SettingStageInfoByIndex(int _index);
    // The strip and the panorama at a stage, at once or over kScrollSeconds.
    void SetScrollPosByIndex(int _index);
    void MoveScrollPosByIndex(int _index);
    bool CheckPossibleInput() const;
    void OnCompleteScrollMoving();
    // Presents the pending unlock: the strip goes to its stage.
    void UnlockProgress();

    // The missions (1-3) that can be played now.
    static int AvailableMissionCount();

private:
    engine::GameObject* Find(std::string_view path) const;
    template <typename T>
    T* FindComponent(std::string_view path) const {
        engine::GameObject* g = Find(path);
        return g ? g->GetComponent<T>() : nullptr;
    }
    void AttachButton(const char* name, void (MainScene::*handler)());
    // A button shows only once what it opens exists in this build.
    void ShowButtons();
    // The swipe of this frame, if any.
    void checkInput();
    // The camera that finds the swipe area, fitted to the screen as it is now.
    engine::Camera* FitPickingCamera();
    // The lobby's buttons answer only while nothing covers the lobby.
    bool ButtonsAnswer() const;
    void AskToContinue();
    // The continue question went away without an answer (the back key): not now.
    void CheckContinueDismissed();
    void ShowUnlockEffect(int stage, int level);
    void StartReveal(engine::Image* thumbnail);
    void StepReveal();
    bool ReviewDue() const;
    // Where a bar button is: "SafeArea/Bottom/buttons/<name>".
    static std::string ButtonPath(const char* name);

    bool pressRecorded_ = false;
    bool continueAsked_ = false;
    bool continueAccepted_ = false;
    // --resume: the stored game opens once nothing covers the lobby.
    bool resuming_ = false;
    // Looked up once: the frame work asks every frame while a review is due.
    bool reviewExists_ = false;
    engine::Ref<engine::Image> revealImage_;
    float revealElapsed_ = -1;
};
