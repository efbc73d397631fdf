// Background music, short effects and narrated voices, through three sources that live as
// long as the run.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "app/ManagerTemplate.h"
#include "engine/core/Object.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

// One place decides what the player hears: which track plays (and where the title and
// board tracks pick up again after another track or an ad interrupted them), which effects
// and voices sound, and whether the player's two mute switches, kept in the preferences,
// silence them. Music goes on across scene loads until another track is asked for.
class SoundManager : public ManagerTemplate<SoundManager> {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    // A music track. BGM_Disco and None have no clip; the disco track is BGM_DISCO.
    enum eMusicType : int32_t {
        None = 0,
        Arirang = 1,
        BGM_Collection = 2,
        BGM_Failure = 3,
        BGM_Store = 4,
        BGM_Title = 5,
        BGM_Victory = 6,
        BGM_Disco = 7,
        BGM_DISCO = 8,
        BGM_BuildingUnlock = 9,
        T1 = 10,
        T2 = 11,
        T3 = 12,
        T4 = 13,
        T5 = 14,
        T6 = 15,
        T7 = 16,
        TimeAttack = 17,
        Gallery = 18,
    };
    // A sound effect, each the clip "Sounds/<name>".
    enum eEffectType : int32_t {
        levelUp = 0,
        moveTile = 1,
        ui_click = 2,
        sfx_clockding = 3,
        ui_honk = 4,
        ui_boost1click = 5,
        ui_boost2Select = 6,
        ui_boost3Select = 7,
        ui_boost4Select = 8,
        ui_boost3destroy = 9,
        ui_close = 10,
        ui_bonus = 11,
    };

    // The description popup's narration.
    engine::Ref<engine::AudioSource> audioSource;
    // Effects, and the zoom popup's narration.
    engine::Ref<engine::AudioSource> effectSource;
    engine::Ref<engine::AudioSource> musicSource;
    eMusicType mCurMusicType = None;
    // Where each resuming track (by its eMusicType name) picks up again, in seconds.
    std::map<std::string, float> dicMusicTime;
    // Set by the lobby while unlocks wait to be announced: the title music is the disco track.
    bool unlockMusicCheck = false;
    std::map<eEffectType, Clip> AudioClipList;
    std::map<int, Clip> MusicClipList;
    std::map<std::string, Clip> VoiceClipList;
    bool bEffectMute = false;
    bool bMusiceMute = false;
    // The track the last stop interrupted, and the loop flag and volume of the last request:
    // what PlayMusic() brings back after a rewarded ad.
    eMusicType musicType = None;
    bool isLooping = true;
    float volume = 1;

    void Init() override;

    void PlayTitleMusic();
    // The selected stage's board track.
    void PlayMusicGame();
    void PlayMusic(eMusicType _type, bool isLooping, float volume);
    void PlayMusic();
    void StopMusic();

    void playEffect(eEffectType effectType);
    void playEffect(Clip audioClip, float volume);
    void playMoveSound();
    void playLevelupEffect();

    void playVoice(const std::string& clipName, bool isDescription);
    void StopVoice(bool isDescription);
    // Seconds; 5 for a name without a clip.
    float GetVoiceLength(const std::string& clipName) const;

    void muteEffect(bool isMute);
    void muteMusic(bool isMute);

    // "T1", "BGM_DISCO", …; "None" for a value outside the table.
    static std::string MusicTypeName(eMusicType type);
    static std::string EffectTypeName(eEffectType type);

private:
    engine::AudioSource* CreateSource(const char* name, bool loop);
};
