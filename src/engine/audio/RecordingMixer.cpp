#include "engine/audio/RecordingMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

namespace {

// Moves a voice on, wrapping a loop; false once a clip has played through.
bool Advance(RecordingMixer::Voice& v, double seconds) {
    const double length = v.clip->length();
    v.position += seconds;
    if (v.position < length) return true;
    // A loop of zero length has to end here, since fmod by 0 gives NaN.
    if (!v.loop || length <= 0) return false;
    // fmod copes with steps longer than the clip: position 4.5 in a 2-second loop becomes 0.5.
    v.position = std::fmod(v.position, length);
    return true;
}

}  // namespace

Mixer::Handle RecordingMixer::Play(std::shared_ptr<const AudioClip> clip, double start, bool loop,
                                   float gain) {
    // A clip that cannot be opened (or is not fetched yet) is not heard, so not written down.
    if (!clip || clip->samples() == 0) return 0;
    // Forgets the oldest in one go once twice the limit is kept, so a play stays cheap.
    if (played_.size() >= 2 * kMaxPlayed)
        played_.erase(played_.begin(), played_.end() - static_cast<std::ptrdiff_t>(kMaxPlayed - 1));
    played_.push_back({clip->path(), clip->name()});
    Voice v;
    v.clip = std::move(clip);
    v.loop = loop;
    v.gain = gain;
    // Starting at or past the end is a loop's wrap, or a clip that is already over.
    if (!Advance(v, std::max(start, 0.0))) return 0;
    if (voices_.size() >= kMaxVoices) {
        // As on a device: the oldest one-shot gives way. A run without frames (where nothing
        // ever ends) keeps at most this many, so a play costs the same on the thousandth turn.
        auto oldest = std::find_if(voices_.begin(), voices_.end(),
                                   [](const auto& entry) { return !entry.second.loop; });
        if (oldest == voices_.end()) return 0;
        voices_.erase(oldest);
    }
    const Handle h = NextHandle();
    voices_.emplace(h, std::move(v));
    return h;
}

RecordingMixer::Voice* RecordingMixer::Get(Handle voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

const RecordingMixer::Voice* RecordingMixer::Find(Handle voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

void RecordingMixer::Stop(Handle voice) { voices_.erase(voice); }

void RecordingMixer::SetPaused(Handle voice, bool paused) {
    if (Voice* v = Get(voice)) v->paused = paused;
}

void RecordingMixer::SetGain(Handle voice, float gain) {
    if (Voice* v = Get(voice)) v->gain = gain;
}

void RecordingMixer::SetLoop(Handle voice, bool loop) {
    if (Voice* v = Get(voice)) v->loop = loop;
}

void RecordingMixer::Seek(Handle voice, double seconds) {
    Voice* v = Get(voice);
    if (!v) return;
    // Advance adds to the position, so starting from 0 makes seconds an absolute time. Seeking
    // past the end of a clip that does not loop ends the voice.
    v->position = 0;
    if (!Advance(*v, std::max(seconds, 0.0))) voices_.erase(voice);
}

bool RecordingMixer::IsPlaying(Handle voice) const { return Find(voice) != nullptr; }

double RecordingMixer::Position(Handle voice) const {
    const Voice* v = Find(voice);
    return v ? v->position : 0;
}

void RecordingMixer::SetMaster(float gain, bool paused) {
    masterGain_ = gain;
    masterPaused_ = paused;
}

void RecordingMixer::Update(float seconds) {
    if (masterPaused_) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (!it->second.paused && !Advance(it->second, seconds))
            it = voices_.erase(it);
        else
            ++it;
    }
}

void RecordingMixer::StopAll() {
    voices_.clear();
    played_.clear();
}

std::vector<RecordingMixer::Played> RecordingMixer::TakePlayed() {
    std::vector<Played> out;
    out.swap(played_);
    // The list may hold up to 8192 entries between calls; of 5000, the oldest 904 are dropped.
    if (out.size() > kMaxPlayed)
        out.erase(out.begin(), out.end() - static_cast<std::ptrdiff_t>(kMaxPlayed));
    return out;
}

std::vector<const RecordingMixer::Voice*> RecordingMixer::Voices() const {
    std::vector<const Voice*> out;
    // Handles only grow, so map order is start order. Each pointer lasts until its voice is
    // erased.
    for (const auto& [handle, v] : voices_) out.push_back(&v);
    return out;
}

}  // namespace engine
