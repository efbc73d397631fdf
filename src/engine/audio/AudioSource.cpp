/*
 * Drives one main voice and a list of one-shot voices in the current mixer, and holds the state
 * the mixer does not: the start time, a pending delay, a pending retry and the pause flag. Play,
 * PlayDelayed and Update start the main voice through StartVoice, while a new clip, a new delay
 * and Stop first go through EndVoice, which clears that state. Update counts the waits down, so
 * they advance only while the component is updated.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioResources.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"

namespace engine {

TILERISE_COMPONENT(AudioSource);

namespace {

// Fetched anew on each call, because SetMixer can replace the mixer while sources exist.
Mixer& M() { return AudioSystem::GetMixer(); }

}  // namespace

void AudioSource::set_clip(Clip clip) {
    if (clip == clip_) return;
    EndVoice();
    clip_ = std::move(clip);
    clipPath_ = clip_ ? clip_->path() : std::string();
}

void AudioSource::set_loop(bool loop) {
    loop_ = loop;
    if (voice_) M().SetLoop(voice_, loop);
}

void AudioSource::set_volume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyGains();
}

void AudioSource::set_mute(bool mute) {
    mute_ = mute;
    ApplyGains();
}

float AudioSource::time() const {
    if (Live()) return static_cast<float>(M().Position(voice_));
    // A voice that played through has gone back to the start.
    return voice_ ? 0.0f : static_cast<float>(time_);
}

void AudioSource::set_time(float seconds) {
    double t = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0;
    const double length = clip_ ? clip_->length() : 0.0;
    // The time wraps at the clip's length: 12.5 in a clip of 5 seconds becomes 2.5. A clip without
    // length gives 0.
    t = length > 0 ? std::fmod(t, length) : 0.0;
    if (Live()) {
        M().Seek(voice_, t);
        return;
    }
    // Forgetting an ended voice makes time() report time_ again rather than 0.
    voice_ = 0;
    time_ = t;
}

// A pending delay counts as playing; one-shots and a pending retry do not.
bool AudioSource::isPlaying() const {
    if (paused_) return false;
    return delay_ >= 0 || Live();
}

void AudioSource::Play() {
    if (!clip_ || !isActiveAndEnabled()) return;
    if (Live() && paused_) {
        UnPause();
        return;
    }
    delay_ = -1;
    paused_ = false;
    StartVoice(Live() ? 0.0 : time());
}

void AudioSource::PlayDelayed(float seconds) {
    if (!clip_ || !isActiveAndEnabled()) return;
    EndVoice();
    // The negated test also sends NaN down this branch.
    if (!(seconds > 0)) {
        StartVoice(0);
        return;
    }
    delay_ = seconds;
}

void AudioSource::PlayOneShot(Clip clip, float volumeScale) {
    if (!clip || !isActiveAndEnabled()) return;
    PruneShots();
    // The scale is stored apart from the volume so that ApplyGains can recompute the product:
    // volume 0.5 and scale 0.8 give gain 0.4, and 0.2 once the volume drops to 0.25.
    const float scale = std::max(volumeScale, 0.0f);
    if (Mixer::Handle h = M().Play(std::move(clip), 0, false, Gain(scale)))
        shots_.push_back({h, scale});
}

void AudioSource::Stop() {
    EndVoice();
    for (const OneShot& shot : shots_) M().Stop(shot.voice);
    shots_.clear();
}

void AudioSource::Pause() {
    PruneShots();
    if (paused_ || (!Live() && delay_ < 0 && shots_.empty())) return;
    paused_ = true;
    PauseVoices(true);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    PauseVoices(false);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
    if (paused_) return;
    if (retry_ >= 0) {
        retry_ -= Time::unscaledDeltaTime;
        if (retry_ <= 0) StartVoice(retryFrom_);
    }
    if (delay_ < 0) return;
    delay_ -= Time::unscaledDeltaTime;
    if (delay_ <= 0) {
        delay_ = -1;
        StartVoice(0);
    }
}

void AudioSource::Properties(PropertyVisitor& v) {
    std::string path = clipPath_;
    v("clip", path);
    // A path changed by the visitor goes through set_clip, so the old voice ends and clipPath_
    // stays in step with clip_.
    if (path != clipPath_) set_clip(AudioResources::Open(path));
    v("loop", loop_);
    v("volume", volume_);
    volume_ = std::clamp(volume_, 0.0f, 1.0f);
    v("mute", mute_);
    v("playOnAwake", playOnAwake);
}

bool AudioSource::Live() const { return voice_ && M().IsPlaying(voice_); }

void AudioSource::StartVoice(double from) {
    if (voice_) M().Stop(voice_);
    voice_ = M().Play(clip_, from, loop_, Gain(1));
    time_ = 0;
    retry_ = -1;
    // A looping clip whose file is not there yet (a browser still fetching the music) starts
    // once it is, from where it was asked to.
    if (!voice_ && loop_ && clip_ && clip_->samples() == 0) {
        retry_ = kRetrySeconds;
        retryFrom_ = from;
    }
}

// One-shots are left alone; Stop ends those itself.
void AudioSource::EndVoice() {
    if (voice_) M().Stop(voice_);
    voice_ = 0;
    time_ = 0;
    delay_ = -1;
    retry_ = -1;
    paused_ = false;
}

void AudioSource::ApplyGains() {
    if (voice_) M().SetGain(voice_, Gain(1));
    for (const OneShot& shot : shots_) M().SetGain(shot.voice, Gain(shot.scale));
}

void AudioSource::PauseVoices(bool paused) {
    if (voice_) M().SetPaused(voice_, paused);
    for (const OneShot& shot : shots_) M().SetPaused(shot.voice, paused);
}

void AudioSource::PruneShots() {
    std::erase_if(shots_, [](const OneShot& shot) { return !M().IsPlaying(shot.voice); });
}

}  // namespace engine
