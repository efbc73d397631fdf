// A component that plays clips: one main clip at a time, and any number of one-shots.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/core/Component.h"

namespace engine {

class AudioClip;

// Game code talks to sound the way it talks to the rest of the scene: through a component
// on an object, here with the calls the sound manager and the effect objects expect (play,
// play after a delay, one-shots that overlap, pause, stop, a play position that can be read
// and set). The source keeps the settings; the mixer keeps the voices and their positions,
// so the same source behaves alike on a device and in a headless run.
//
// Play() plays the clip from time (0 unless set; a paused clip goes on where it was held;
// a playing one starts over). A new clip stops the old one and starts at 0. Stop() ends the
// clip and every one-shot. An inactive or disabled source plays nothing, and going inactive
// stops it. isPlaying is false while paused. A looping clip whose file is not there yet
// starts by itself once it is (it is tried once a second).
class AudioSource : public Component {
public:
    using Clip = std::shared_ptr<const AudioClip>;

    const Clip& clip() const { return clip_; }
    void set_clip(Clip clip);
    bool loop() const { return loop_; }
    void set_loop(bool loop);
    float volume() const { return volume_; }
    void set_volume(float volume);  // clamped to 0-1
    bool mute() const { return mute_; }
    void set_mute(bool mute);
    // Seconds into the clip.
    float time() const;
    void set_time(float seconds);
    bool isPlaying() const;
    // Plays the clip when the object is shown (scene and template files set it).
    bool playOnAwake = false;

    void Play();
    // Plays the clip from its start once seconds of unscaled game time have passed.
    void PlayDelayed(float seconds);
    // Plays clip once at volume x volumeScale, over whatever else the source plays.
    void PlayOneShot(Clip clip, float volumeScale = 1);
    void Stop();
    void Pause();
    void UnPause();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Properties(PropertyVisitor& v) override;

private:
    struct OneShot {
        Mixer::Handle voice;
        float scale;
    };

    bool Live() const;
    float Gain(float scale) const { return mute_ ? 0 : volume_ * scale; }
    void StartVoice(double from);
    void EndVoice();
    void ApplyGains();
    void PauseVoices(bool paused);
    void PruneShots();

    Clip clip_;
    std::string clipPath_;  // the stored form of clip_
    bool loop_ = false;
    float volume_ = 1;
    bool mute_ = false;
    Mixer::Handle voice_ = 0;
    double time_ = 0;   // where Play starts while no voice sounds
    float delay_ = -1;  // seconds left before a delayed play; < 0: none
    // A looping clip not fetched yet is tried again this often, until it plays or is stopped.
    static constexpr float kRetrySeconds = 1;
    float retry_ = -1;  // seconds left before the next try; < 0: none
    double retryFrom_ = 0;
    bool paused_ = false;
    std::vector<OneShot> shots_;
};

}  // namespace engine
