/*
 * Runs the settings popup: its buttons flip the two mutes, open the web site or the language
 * popup, and start a cloud backup or restore. Init wires the buttons once and registers the popup
 * with UIManager, while SettingPopup fills in what can change between openings. The mute state
 * lives in SoundManager, and the icons are redrawn from it. Backup and restore pass through a
 * question, then a SocialManager call, then a one-button message with the result.
 */
#include "app/SettingPopUp.h"

#include "app/GameBoot.h"
#include "app/MainScene.h"
#include "app/ResourceManager.h"
#include "app/SceneHandler.h"
#include "app/UIManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Settings.h"
#include "engine/platform/Device.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "progression/GalleryMnager.h"
#include "progression/StageItem.h"
#include "saves/SocialManager.h"
#include "sound/SoundManager.h"
#include "text/LanguageManager.h"

TILERISE_COMPONENT(SettingPopUp);

namespace {

void SetSprite(engine::Image* image, const char* sprite) {
    if (image) image->set_sprite(ResourceManager::Instance()->GetUIImage(sprite));
}

}  // namespace

void SettingPopUp::Init() {
    if (bInit) return;
    bInit = true;
    PopupType = UIManager::Setting;
    UIManager::Instance()->AddPopUpUI(UIManager::Setting, this);
    gameObject()->SetActive(false);

    // The same child is both picture and button, so "sound" and "music" are each looked up for the
    // image and wired for the click.
    soundIcon = FindChild<engine::Image>("sound");
    musicIcon = FindChild<engine::Image>("music");
    OnClick("sound", [this] { OnClickSound(); });
    OnClick("music", [this] { OnClickMusic(); });
    OnClick("home", [this] { OnClickHome(); });
    OnClick("language", [this] { OnClickLanguage(); });
    OnClick("backup", [this] { OnClickBackup(); });
    OnClick("restore", [this] { OnClickRestore(); });
    OnClick("frame/close_button", [] { UIManager::Instance()->ClosePopupUI(); });
}

// The texts are fetched here and not in Init, which returns early after its first run and would
// keep the words of the language then in use.
void SettingPopUp::SettingPopup() {
    RefreshSoundIcon();
    RefreshMusicIcon();
    LanguageManager* text = LanguageManager::Instance();
    SetText(FindChild<engine::Text>("backup/text"), text->GetMsg("CloudBackup"));
    SetText(FindChild<engine::Text>("restore/text"), text->GetMsg("CloudRestore"));
}

void SettingPopUp::RefreshSoundIcon() {
    SetSprite(soundIcon,
              SoundManager::Instance()->bEffectMute ? "icon_sound_off" : "icon_sound_on");
}

void SettingPopUp::RefreshMusicIcon() {
    SetSprite(musicIcon,
              SoundManager::Instance()->bMusiceMute ? "icon_music_off" : "icon_music_on");
}

// The icon is redrawn from the manager's flag after the call, so it shows the state the manager
// really holds.
void SettingPopUp::OnClickSound() {
    SoundManager* sound = SoundManager::Instance();
    sound->muteEffect(!sound->bEffectMute);
    RefreshSoundIcon();
}

void SettingPopUp::OnClickMusic() {
    SoundManager* sound = SoundManager::Instance();
    sound->muteMusic(!sound->bMusiceMute);
    RefreshMusicIcon();
}

// The address is a setting; the device opens only http and https addresses.
void SettingPopUp::OnClickHome() {
    if (!UIManager::Instance()->CheckCurrentPopUpFocus(UIManager::Setting)) return;
    engine::Device::OpenURL(GameSettings().GetString("webSiteUrl"));
}

void SettingPopUp::OnClickLanguage() {
    UIManager* ui = UIManager::Instance();
    if (!ui->CheckCurrentPopUpFocus(UIManager::Setting)) return;
    ui->OpenPopup(UIManager::Language, true);
}

// The focus check drops taps while another popup is in front: with the question already open the
// top kind is Msg, so a second question is not stacked. The callbacks capture nothing, so they do
// not depend on this popup still existing.
void SettingPopUp::OnClickBackup() {
    UIManager* ui = UIManager::Instance();
    if (!ui->CheckCurrentPopUpFocus(UIManager::Setting)) return;
    ui->OpenMsgPopup_TwoBtn("CloudBackupAsk", [] {
        engine::StoreTurn turn;
        SocialManager::Instance()->SaveData([](bool saved) {
            UIManager::Instance()->OpenMsgPopup_OneBtn(saved ? "CloudBackupDone" : "CloudFailed");
        });
    });
}

void SettingPopUp::OnClickRestore() {
    UIManager* ui = UIManager::Instance();
    if (!ui->CheckCurrentPopUpFocus(UIManager::Setting)) return;
    ui->OpenMsgPopup_TwoBtn("CloudRestoreAsk", [] {
        engine::StoreTurn turn;
        SocialManager::Instance()->LoadData([](SocialManager::CloudRead result) {
            using CloudRead = SocialManager::CloudRead;
            // Only an applied restore redraws anything; the other results go straight to the
            // message.
            if (result == CloudRead::Applied) {
                // The lobby behind shows what was just brought back.
                if (MainScene* lobby = SceneHandler::Instance()->mainScene<MainScene>()) {
                    for (const engine::Ref<StageItem>& item : lobby->listStageItem)
                        if (StageItem* card = item.Get()) card->InitStageItem();
                }
                // Outside the lobby check, so the gallery is refreshed even when no lobby is
                // loaded.
                GalleryMnager::Instance()->RefreshGalleryBoxObject();
            }
            UIManager::Instance()->OpenMsgPopup_OneBtn(
                result == CloudRead::Applied        ? "CloudRestoreDone"
                : result == CloudRead::NothingSaved ? "CloudNone"
                                                    : "CloudFailed");
        });
    });
}
