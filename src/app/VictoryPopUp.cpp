/*
 * Presents the result of a cleared level and takes the player on from it. Init runs once, finding
 * the child widgets and hooking up the two buttons; SettingPopup then fills those widgets from the
 * score, stage and language managers. The back key flag lives on the shared UIManager:
 * SettingPopup sets it, and both button handlers clear it before they close the popup.
 */
#include "app/VictoryPopUp.h"

#include "app/Constant.h"
#include "app/ResourceManager.h"
#include "app/SceneHandler.h"
#include "app/UIManager.h"
#include "board/MetroGame.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/Tween.h"
#include "progression/ScoreManager.h"
#include "progression/StageManager.h"
#include "sound/SoundManager.h"
#include "text/LanguageManager.h"

TILERISE_COMPONENT(VictoryPopUp);

void VictoryPopUp::Init() {
    // A second pass would add the popup to UIManager and hook up both buttons again.
    if (bInit) return;
    bInit = true;
    PopupType = UIManager::Victory;
    UIManager::Instance()->AddPopUpUI(UIManager::Victory, this);
    gameObject()->SetActive(false);

    mText_Title = FindChild<engine::Text>("title");
    mText_Best = FindChild<engine::Text>("BEST/Text");
    mValue_Best = FindChild<engine::Text>("BEST/Score");
    mText_Score = FindChild<engine::Text>("score_title");
    mText_Name = FindChild<engine::Text>("frame_bottom/Text");
    mText_Best_Score = FindChild<engine::Text>("ScoreText");
    mImg_Thumb = FindChild<engine::Image>("thumb");
    mObj_Glow = FindChild("glow");
    mBtn_Screenshot = FindChild("screenshot");
    // Without the screenshot popup's template the button would close this popup into
    // nothing, leaving a cleared board with no way on.
    if (engine::GameObject* button = mBtn_Screenshot.Get())
        button->SetActive(UIManager::HasPopupTemplate(UIManager::ScreenShot));
    // Both handlers capture a bare this, so they must not run once the popup is destroyed.
    OnClick("homeButton", [this] { OnClick_Home(); });
    OnClick("screenshot", [this] { OnClick_Screenshot(); });
}

// Every text and the picture are set anew on each call, so a reopened popup shows the current
// language, scores and stage.
void VictoryPopUp::SettingPopup() {
    LanguageManager* text = LanguageManager::Instance();
    SetText(mText_Title, text->GetMsg("success"));
    SetText(mText_Best, text->GetMsg("Best"));
    SetText(mText_Score, text->GetMsg("score"));
    SoundManager::Instance()->PlayMusic(SoundManager::BGM_Victory, false,
                                        Constant::VOLUME_GAME_BGM);
    // Both scores are only read here, so the best must already be up to date.
    const ScoreManager* scores = ScoreManager::Instance();
    SetText(mText_Best_Score, ScoreManager::ScoreText(scores->GetScore()));
    SetText(mValue_Best, ScoreManager::ScoreText(scores->GetBestScore()));
    if (engine::Image* thumb = mImg_Thumb.Get())
        thumb->set_sprite(ResourceManager::Instance()->GetCurrentStageMissionIcon());
    const StageManager* stages = StageManager::Instance();
    // iSelectStage counts from 0 but the message keys from 1: stage 2 with goal 64 looks up
    // "3_64".
    SetText(mText_Name, text->GetMsg(std::to_string(stages->iSelectStage + 1) + "_" +
                                     std::to_string(stages->iClearGoal)));
    if (engine::GameObject* glow = mObj_Glow.Get()) {
        // The turn of an earlier opening never ends; a second one would double the speed.
        engine::Tween::Cancel(glow);
        // One full turn in 12 seconds is 30 degrees a second; linear easing keeps that speed
        // constant across the loops.
        engine::Tween::RotateAdd(glow, {0, 0, -360}, kGlowTurnSeconds)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1);
    }
    UIManager::Instance()->bDisableBackKey = true;
}

void VictoryPopUp::OnClick_Home() {
    UIManager* ui = UIManager::Instance();
    ui->bDisableBackKey = false;
    engine::PlayerPrefs::DeleteKey("ContinueData");
    ui->ClosePopupUI();
    SceneHandler* scenes = SceneHandler::Instance();
    // Tiles handed back are kept for the next board instead of going with the scene.
    if (MetroGame* board = scenes->metroGame()) board->ReturnAllPoolingObj();
    scenes->LoadMain();
}

// The screenshot popup opens the result again when it closes.
void VictoryPopUp::OnClick_Screenshot() {
    // Unlike the home button, this leaves ContinueData stored.
    UIManager* ui = UIManager::Instance();
    ui->bDisableBackKey = false;
    ui->ClosePopupUI();
    ui->OpenPopup(UIManager::ScreenShot, true);
}
