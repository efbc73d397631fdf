#include "app/SettingPopUp.h"

#include "app/GameBoot.h"
#include "app/ResourceManager.h"
#include "app/UIManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Settings.h"
#include "engine/platform/Device.h"
#include "sound/SoundManager.h"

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

    soundIcon = FindChild<engine::Image>("sound");
    musicIcon = FindChild<engine::Image>("music");
    OnClick("sound", [this] { OnClickSound(); });
    OnClick("music", [this] { OnClickMusic(); });
    OnClick("home", [this] { OnClickHome(); });
    OnClick("language", [this] { OnClickLanguage(); });
    OnClick("frame/close_button", [] { UIManager::Instance()->ClosePopupUI(); });
}

void SettingPopUp::SettingPopup() {
    RefreshSoundIcon();
    RefreshMusicIcon();
}

void SettingPopUp::RefreshSoundIcon() {
    SetSprite(soundIcon,
              SoundManager::Instance()->bEffectMute ? "icon_sound_off" : "icon_sound_on");
}

void SettingPopUp::RefreshMusicIcon() {
    SetSprite(musicIcon,
              SoundManager::Instance()->bMusiceMute ? "icon_music_off" : "icon_music_on");
}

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
