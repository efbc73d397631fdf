/*
 * Plays the game's music, effects and voices through three audio sources and keeps the two mute
 * switches in PlayerPrefs. Init has to run first, since it creates the sources and fills the clip
 * maps that the play methods search. One music track plays at a time: mCurMusicType tells whether
 * a request is a change, and dicMusicTime holds where the resuming tracks go on. Voices use either
 * the effect source or a source of their own, depending on whether they belong to a description.
 */
#include "sound/SoundManager.h"

#include <array>
#include <cctype>

#include "app/Constant.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioResources.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/storage/PlayerPrefs.h"
#include "progression/StageManager.h"

TILERISE_COMPONENT(SoundManager);

namespace {

using engine::AudioResources;
using engine::PlayerPrefs;

// Both keys name stored player settings; after a rename ReadSwitch would find nothing and fall
// back to off.
constexpr const char* kEffectMuteKey = "EffectMute";
constexpr const char* kMusicMuteKey = "MusicMute";
// Stands in for the length of a voice that is missing or unreadable, so that timing built on it
// still works.
constexpr float kMissingVoiceSeconds = 5;

// The name is also the track's key in dicMusicTime, so two types must not share one.
struct Track {
    SoundManager::eMusicType type;
    const char* name;
    const char* resource;  // null: no clip
};

// BGM_Disco and BGM_DISCO are two separate types, and only the second has a clip. The array size
// has to grow with the list.
constexpr std::array<Track, 19> kTracks{{
    {SoundManager::None, "None", nullptr},
    {SoundManager::Arirang, "Arirang", "Music/Arirang"},
    {SoundManager::BGM_Collection, "BGM_Collection", "Music/BGM_Collection"},
    {SoundManager::BGM_Failure, "BGM_Failure", "Music/BGM_Failure"},
    {SoundManager::BGM_Store, "BGM_Store", "Music/BGM_Store"},
    {SoundManager::BGM_Title, "BGM_Title", "Music/BGM_Title"},
    {SoundManager::BGM_Victory, "BGM_Victory", "Music/BGM_Victory"},
    {SoundManager::BGM_Disco, "BGM_Disco", nullptr},
    {SoundManager::BGM_DISCO, "BGM_DISCO", "Music/BGM_Disco"},
    {SoundManager::BGM_BuildingUnlock, "BGM_BuildingUnlock", "Music/BGM_BuildingUnlock"},
    {SoundManager::T1, "T1", "Music/T1"},
    {SoundManager::T2, "T2", "Music/T2"},
    {SoundManager::T3, "T3", "Music/T3"},
    {SoundManager::T4, "T4", "Music/T4"},
    {SoundManager::T5, "T5", "Music/T5"},
    {SoundManager::T6, "T6", "Music/T6"},
    {SoundManager::T7, "T7", "Music/T7"},
    {SoundManager::TimeAttack, "TimeAttack", "Music/TimeAttack"},
    {SoundManager::Gallery, "Gallery", "Music/BGM_Collection"},
}};

// The order matters: Init and EffectTypeName use the position as the eEffectType value, so an
// entry out of place plays the wrong sound. Each name is also the file's name under "Sounds/".
constexpr std::array<const char*, 12> kEffects{
    "levelUp",         "moveTile",         "ui_click",        "sfx_clockding",
    "ui_honk",         "ui_boost1click",   "ui_boost2Select", "ui_boost3Select",
    "ui_boost4Select", "ui_boost3destroy", "ui_close",        "ui_bonus",
};

// The tracks that pick up where they stopped; every other track starts from its beginning.
constexpr std::array<SoundManager::eMusicType, 9> kResumingTracks{
    SoundManager::T1, SoundManager::T2,        SoundManager::T3,
    SoundManager::T4, SoundManager::T5,        SoundManager::T6,
    SoundManager::T7, SoundManager::BGM_Title, SoundManager::BGM_DISCO,
};

// A stored switch: "True" in any case (with blanks around it) is on; anything else, or
// nothing, is off.
bool ReadSwitch(const char* key) {
    std::string text = PlayerPrefs::GetString(key, "false");
    const size_t first = text.find_first_not_of(" \t\r\n");
    const size_t last = text.find_last_not_of(" \t\r\n");
    // A text of nothing but blanks has no first character to keep; substr would throw on that
    // position, so it becomes empty and reads as off.
    text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    // tolower is undefined for negative values, which a plain char may hold, hence the cast to
    // unsigned char.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text == "true";
}

void WriteSwitch(const char* key, bool on) { PlayerPrefs::SetString(key, on ? "True" : "False"); }

}  // namespace

// A type that is not in the table gets the name "None", which is not a key in dicMusicTime, so no
// position is kept for it.
std::string SoundManager::MusicTypeName(eMusicType type) {
    for (const Track& t : kTracks)
        if (t.type == type) return t.name;
    return "None";
}

// A negative type turns into a huge index here, so the one comparison catches both ends and gives
// an empty name.
std::string SoundManager::EffectTypeName(eEffectType type) {
    const auto index = static_cast<size_t>(type);
    return index < kEffects.size() ? kEffects[index] : std::string();
}

// Each source sits on its own child object of the manager, so clip, volume and mute can be set for
// one without touching the others.
engine::AudioSource* SoundManager::CreateSource(const char* name, bool loop) {
    engine::GameObject* obj = engine::GameObject::Create(name, transform());
    auto* source = obj->AddComponent<engine::AudioSource>();
    source->set_loop(loop);
    return source;
}

// Sources are created only where missing, so a repeated call keeps them but reads the switches
// again, rebuilds the clip maps and sets the resume positions to zero.
void SoundManager::Init() {
    if (!audioSource) audioSource = CreateSource("EffectSoundSource", false);
    if (!effectSource) effectSource = CreateSource("EffectSoundSource2", false);
    if (!musicSource) musicSource = CreateSource("MusicSoundSource", true);

    // Only the effect source follows this switch; audioSource is left unmuted because description
    // voices play even with effects off.
    bEffectMute = ReadSwitch(kEffectMuteKey);
    effectSource->set_mute(bEffectMute);
    bMusiceMute = ReadSwitch(kMusicMuteKey);
    musicSource->set_mute(bMusiceMute);

    // Every clip is only named here; each file is read when the clip first plays (or its
    // length is asked), so start-up costs a folder listing, and a browser that has fetched
    // nothing but the title music yet starts all the same.
    VoiceClipList.clear();
    // Voices are filed under the clip's own name, not its path, as playVoice looks them up by
    // names such as "vo_1_64". Of two clips with the same name the later one stays.
    for (const std::string& path : AudioResources::List("voice")) {
        Clip clip = AudioResources::Open(path);
        VoiceClipList[clip->name()] = clip;
    }

    AudioClipList.clear();
    for (size_t i = 0; i < kEffects.size(); ++i)
        AudioClipList[static_cast<eEffectType>(i)] =
            AudioResources::Open(std::string("Sounds/") + kEffects[i]);

    // The gallery shares its clip with BGM_Collection: each resource is read once.
    MusicClipList.clear();
    std::map<std::string, Clip> byResource;
    for (const Track& t : kTracks) {
        if (!t.resource) continue;
        // The entry is fresh only the first time a resource turns up, so Gallery receives the clip
        // already opened for BGM_Collection.
        auto [it, fresh] = byResource.try_emplace(t.resource);
        if (fresh) it->second = AudioResources::Open(t.resource);
        MusicClipList[t.type] = it->second;
    }

    // Having a key here is what makes a track resume: PlayMusic saves and restores positions only
    // for names it finds in the map.
    dicMusicTime.clear();
    for (eMusicType t : kResumingTracks) dicMusicTime[MusicTypeName(t)] = 0;

    ManagerBase::Init();
}

void SoundManager::PlayTitleMusic() {
    PlayMusic(unlockMusicCheck ? BGM_DISCO : BGM_Title, true, Constant::VOLUME_TITLE_BGM);
}

void SoundManager::PlayMusicGame() {
    const int stage = StageManager::Instance()->iSelectStage;
    // Stage index 0 gives T1, 1 gives T2 and 6 gives T7; anything outside falls back to T1. The
    // sum relies on T1 to T7 being consecutive enumerators.
    const eMusicType track = stage >= 1 && stage <= 6 ? static_cast<eMusicType>(T1 + stage) : T1;
    PlayMusic(track, true, Constant::VOLUME_GAME_BGM);
}

// Switches tracks and lets resuming ones go on: T1 left at 42 s for BGM_Store starts again at 42 s
// when it returns, while the store music begins at 0.
void SoundManager::PlayMusic(eMusicType _type, bool loop, float vol) {
    // Stored even when the track does not change, so a later PlayMusic() without arguments uses
    // the values requested last.
    isLooping = loop;
    volume = vol;
    // The track already playing goes on untouched, at its own loop flag and volume.
    if (_type == mCurMusicType) return;
    engine::AudioSource* source = musicSource;
    if (source->clip()) {
        // The position has to be read before the source is stopped and given another clip. After
        // StopMusic the current type is None, which has no entry, so the positions set there are
        // not overwritten.
        if (auto it = dicMusicTime.find(MusicTypeName(mCurMusicType)); it != dicMusicTime.end())
            it->second = source->time();
        source->Stop();
    }
    auto clip = MusicClipList.find(_type);
    // A type without a clip puts null in the source, so the previous tune is not carried over
    // under the new type.
    source->set_clip(clip == MusicClipList.end() ? nullptr : clip->second);
    source->set_loop(loop);
    source->set_volume(vol);
    auto resume = dicMusicTime.find(MusicTypeName(_type));
    source->set_time(resume == dicMusicTime.end() ? 0 : resume->second);
    mCurMusicType = _type;
    source->Play();
}

// Brings back the track that StopMusic set aside, with the loop flag and volume last requested.
void SoundManager::PlayMusic() { PlayMusic(musicType, isLooping, volume); }

// Stopping T3 at 30 s in the "game" scene sets the title music to 30 s and T3 to 0. In scenes
// other than these two the stored positions stay as they are.
void SoundManager::StopMusic() {
    const std::string& scene = engine::SceneManager::GetActiveScene()->name();
    if (scene == "main" || scene == "game") {
        // Whatever plays in the lobby or on the board, the title music picks up from here;
        // the board tracks start over.
        dicMusicTime[MusicTypeName(BGM_Title)] = musicSource->time();
        for (eMusicType t : kResumingTracks)
            if (t != BGM_Title) dicMusicTime[MusicTypeName(t)] = 0;
    }
    // The type is kept for PlayMusic() before it is cleared. Without the clearing, a request for
    // the same track would count as already playing and return early.
    musicType = mCurMusicType;
    mCurMusicType = None;
    musicSource->Stop();
}

void SoundManager::playEffect(eEffectType effectType) {
    if (bEffectMute) return;
    auto it = AudioClipList.find(effectType);
    if (it != AudioClipList.end()) effectSource->PlayOneShot(it->second, 1);
}

void SoundManager::playEffect(Clip audioClip, float vol) {
    if (bEffectMute) return;
    effectSource->PlayOneShot(std::move(audioClip), vol);
}

void SoundManager::playMoveSound() { playEffect(moveTile); }

void SoundManager::playLevelupEffect() { playEffect(levelUp); }

// Description voices have their own source and ignore the effect mute; other voices share the
// effect source and obey it. A new voice replaces the clip on its source, and an unknown name
// leaves the source untouched.
void SoundManager::playVoice(const std::string& clipName, bool isDescription) {
    if (bEffectMute && !isDescription) return;
    auto it = VoiceClipList.find(clipName);
    if (it == VoiceClipList.end() || !it->second) return;
    engine::AudioSource* source = isDescription ? audioSource : effectSource;
    source->set_volume(1);
    source->set_clip(it->second);
    source->Play();
}

// The flag must match the one given to playVoice, or the other source is stopped and the voice
// talks on.
void SoundManager::StopVoice(bool isDescription) {
    engine::AudioSource* source = isDescription ? audioSource : effectSource;
    source->Stop();
}

float SoundManager::GetVoiceLength(const std::string& clipName) const {
    auto it = VoiceClipList.find(clipName);
    // A clip whose file cannot be read (or is not fetched yet) counts as missing.
    const float seconds = it == VoiceClipList.end() || !it->second ? 0 : it->second->length();
    // The result is always above zero, so a scroll timed by it has a real duration: a 12 s clip
    // gives 12, a missing one 5.
    return seconds > 0 ? seconds : kMissingVoiceSeconds;
}

// Muting the source silences what is already sounding, the flag keeps new effects from starting,
// and the stored switch restores both at the next Init.
void SoundManager::muteEffect(bool isMute) {
    effectSource->set_mute(isMute);
    bEffectMute = isMute;
    WriteSwitch(kEffectMuteKey, isMute);
}

// The track is muted, not stopped, and PlayMusic does not look at this flag. Tracks therefore go
// on changing in silence, and unmuting lets the current one be heard.
void SoundManager::muteMusic(bool isMute) {
    musicSource->set_mute(isMute);
    bMusiceMute = isMute;
    WriteSwitch(kMusicMuteKey, isMute);
}
