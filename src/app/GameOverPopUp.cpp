#include "app/GameOverPopUp.h"

#include "app/Constant.h"
#include "app/SceneHandler.h"
#include "app/UIManager.h"
#include "board/MetroGame.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/storage/PlayerPrefs.h"
#include "progression/ScoreManager.h"
#include "sound/SoundManager.h"
#include "text/LanguageManager.h"

TILERISE_COMPONENT(GameOverPopUp);

namespace {

constexpr const char* kContinueDataKey = "ContinueData";

}  // namespace

void GameOverPopUp::Init() {
    if (bInit) return;
    bInit = true;
    PopupType = UIManager::GameOver;
    UIManager::Instance()->AddPopUpUI(UIManager::GameOver, this);
    gameObject()->SetActive(false);

    mText_Best = FindChild<engine::Text>("BEST/Text");
    mValue_Best = FindChild<engine::Text>("BEST/Score");
    mText_Score = FindChild<engine::Text>("population");
    mText_Gameover = FindChild<engine::Text>("title");
    mValue_Score = FindChild<engine::Text>("ScoreText");
    mBtn_ScreenShot = FindChild("screenshot");
    // The screenshot popup comes with its own template; without it the button would lead
    // nowhere and leave the player with no popup at all.
    if (engine::GameObject* button = mBtn_ScreenShot.Get())
        button->SetActive(UIManager::HasPopupTemplate(UIManager::ScreenShot));
    OnClick("homeButton", [this] { OnClick_Home(); });
    OnClick("close_button", [this] { OnClick_Home(); });
    OnClick("againButton", [this] { OnClick_Restart(); });
    OnClick("screenshot", [this] { OnClick_ScreenShot(); });
}

void GameOverPopUp::SettingPopup() {
    LanguageManager* text = LanguageManager::Instance();
    SetText(mText_Best, text->GetMsg("Best"));
    SetText(mText_Score, text->GetMsg("score"));
    SetText(mText_Gameover, text->GetMsg("fail"));
    UIManager::Instance()->bDisableBackKey = true;
    SoundManager::Instance()->PlayMusic(SoundManager::BGM_Failure, true, Constant::VOLUME_GAME_BGM);
    const ScoreManager* scores = ScoreManager::Instance();
    SetText(mValue_Score, ScoreManager::ScoreText(scores->GetScore()));
    SetText(mValue_Best, ScoreManager::ScoreText(scores->GetBestScore()));
    engine::PlayerPrefs::DeleteKey(kContinueDataKey);
}

void GameOverPopUp::CloseCallback() { UIManager::Instance()->bDisableBackKey = false; }

void GameOverPopUp::OnClick_Home() {
    UIManager* ui = UIManager::Instance();
    if (!ui->CheckCurrentPopUpFocus(UIManager::GameOver)) return;
    engine::PlayerPrefs::DeleteKey(kContinueDataKey);
    ui->ClosePopupUI();
    ui->bDisableBackKey = false;
    SceneHandler* scenes = SceneHandler::Instance();
    // Tiles handed back are kept for the next board; left on this one they would go with
    // the scene, and the next board would have to make them again while it is played.
    if (MetroGame* board = scenes->metroGame()) board->ReturnAllPoolingObj();
    scenes->LoadMain();
}

void GameOverPopUp::OnClick_Restart() {
    UIManager::Instance()->ClosePopupUI();
    if (MetroGame* board = SceneHandler::Instance()->metroGame()) board->tryAgain();
}

// The screenshot popup opens the result again when it closes.
void GameOverPopUp::OnClick_ScreenShot() {
    UIManager* ui = UIManager::Instance();
    ui->ClosePopupUI();
    ui->OpenPopup(UIManager::ScreenShot, true);
}
