// The lobby's settings: sound and music switches, the language choice and the maker's site.
#pragma once

#include "app/PopUpBase.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

// Outside a game the switches live here instead of in the pause menu; both write the same
// two mutes of the sound manager, so each shows what the other set. The switches are their
// own pictures: a coloured speaker or note when on, a grey crossed one when off. Below them the
// player backs the progress up to the game-services cloud or brings it back from there.
class SettingPopUp : public PopUpBase {
public:
    engine::Ref<engine::Image> soundIcon;
    engine::Ref<engine::Image> musicIcon;

    void Init() override;
    void SettingPopup() override;

    void OnClickSound();
    void OnClickMusic();
    void OnClickHome();
    void OnClickLanguage();
    // Cloud copy of the progress, each after a question.
    void OnClickBackup();
    void OnClickRestore();

private:
    void RefreshSoundIcon();
    void RefreshMusicIcon();
};
