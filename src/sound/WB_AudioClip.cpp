/*
 * Plays the clip an effect object carries, once per showing. OnEnable clears isPlaySound, and the
 * next Update with playOnAwake set calls Play, which chooses between the shared effect source and
 * the object's own. A direct call to Play ignores both flags.
 */
#include "sound/WB_AudioClip.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioResources.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "sound/SoundManager.h"

TILERISE_COMPONENT(WB_AudioClip);

void WB_AudioClip::Awake() {
    auto* own = GetComponent<engine::AudioSource>();
    if (!own) own = gameObject()->AddComponent<engine::AudioSource>();
    own->playOnAwake = false;
    effectSource = own;
}

void WB_AudioClip::OnEnable() { isPlaySound = false; }

void WB_AudioClip::Update() {
    if (isPlaySound || !playOnAwake) return;
    // Set before Play, so a showing that begins while effects are muted stays silent even if they
    // are switched on later.
    isPlaySound = true;
    Play();
}

void WB_AudioClip::Play() {
    if (!audioClip) return;
    engine::AudioSource* own = effectSource;
    // Stopping comes before the mute test, so a call while muted still ends an earlier loop.
    if (own) own->Stop();
    SoundManager* sound = SoundManager::Instance();
    if (sound->bEffectMute) return;
    if (own) {
        own->set_volume(volume);
        own->set_clip(audioClip);
        own->set_loop(isLoop);
    }
    if (delay <= 0)
        sound->playEffect(audioClip, volume);
    else if (own)
        own->PlayDelayed(delay);
}

void WB_AudioClip::Properties(engine::PropertyVisitor& v) {
    const std::string stored = audioClip ? audioClip->path() : std::string();
    std::string path = stored;
    v("audioClip", path);
    if (path != stored) audioClip = engine::AudioResources::Open(path);
    v("volume", volume);
    v("playOnAwake", playOnAwake);
    v("delay", delay);
    v("isLoop", isLoop);
}
