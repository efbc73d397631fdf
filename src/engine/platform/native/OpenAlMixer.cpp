/*
 * Streams 16-bit samples through short buffers that circulate between a voice's idle list and its
 * OpenAL source's queue. Play takes a slot, makes a voice and has Restart fill and start it; from
 * then on Update must be called regularly to reclaim played buffers, refill them and return the
 * slots of finished voices. A voice exists exactly as long as its entry in the map, paused or not,
 * and a handle without an entry is ignored or answered with false or zero. Sources and their
 * buffers are made on demand and kept for reuse until the mixer is destroyed.
 */
#include "engine/platform/native/OpenAlMixer.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

namespace {

// Four full buffers hold 16384 frames, about 0.37 seconds at 44100 Hz.
constexpr int kChunkFrames = 4096;
constexpr size_t kBuffersPerVoice = 4;
constexpr size_t kMaxVoices = 32;

// An OpenAL source with the buffers it streams through; reused from voice to voice.
struct Slot {
    ALuint source = 0;
    std::array<ALuint, kBuffersPerVoice> buffers{};
};

// A buffer in a source's queue and the part of the clip it holds.
struct Queued {
    ALuint buffer;
    int64_t start;
    int frames;
};

// Once Restart has run, each buffer of the slot is either in queued or in idle, and queued lists
// the source's own queue in the same order. Reclaim and Position depend on that match.
struct Voice {
    size_t slot = 0;
    std::shared_ptr<const AudioClip> clip;
    AudioClip::Samples pcm;  // held while the voice plays
    std::deque<Queued> queued;
    std::vector<ALuint> idle;  // buffers waiting to be filled
    int64_t cursor = 0;        // the next frame to queue
    bool loop = false;
    bool paused = false;
    bool drained = false;  // everything up to the clip's end is queued
};

ALenum FormatOf(const AudioClip& clip) {
    return clip.channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
}

}  // namespace

struct OpenAlMixer::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::vector<Slot> slots;
    std::vector<size_t> freeSlots;
    std::map<Handle, Voice> voices;  // handles grow, so the first is the oldest
    bool masterPaused = false;

    ALuint Source(const Voice& v) const { return slots[v.slot].source; }
    bool Audible(const Voice& v) const { return !v.paused && !masterPaused; }

    // A free source, a new one while there is room, else the oldest voice's that does not loop.
    bool AcquireSlot(size_t& slot) {
        if (freeSlots.empty() && slots.size() < kMaxVoices) {
            Slot s;
            // Clears any earlier error, so that the check after alGenSources sees only its own.
            alGetError();
            alGenSources(1, &s.source);
            if (alGetError() == AL_NO_ERROR) {
                alGenBuffers(static_cast<ALsizei>(kBuffersPerVoice), s.buffers.data());
                if (alGetError() == AL_NO_ERROR) {
                    freeSlots.push_back(slots.size());
                    slots.push_back(s);
                } else {
                    alDeleteSources(1, &s.source);
                }
            }
        }
        // Either the limit is reached or OpenAL would give no more, so a voice has to give way. If
        // none but looping voices are left, this fails and Play returns 0.
        if (freeSlots.empty()) {
            auto oldest = std::find_if(voices.begin(), voices.end(),
                                       [](const auto& entry) { return !entry.second.loop; });
            if (oldest == voices.end()) return false;
            Release(oldest);
        }
        slot = freeSlots.back();
        freeSlots.pop_back();
        return true;
    }

    void Release(std::map<Handle, Voice>::iterator it) {
        const ALuint source = Source(it->second);
        // OpenAL lets a source drop its whole queue only when it is not playing, so the stop comes
        // first. The buffers stay with the slot, and Restart hands them to the next voice. The
        // iterator is invalid after this call.
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        freeSlots.push_back(it->second.slot);
        voices.erase(it);
    }

    // Takes back the buffers the source has played.
    void Reclaim(Voice& v) {
        ALint processed = 0;
        alGetSourcei(Source(v), AL_BUFFERS_PROCESSED, &processed);
        // OpenAL gives buffers back in the order they were queued, so the front of queued is the
        // one returned.
        for (; processed > 0 && !v.queued.empty(); --processed) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(Source(v), 1, &buffer);
            v.queued.pop_front();
            v.idle.push_back(buffer);
        }
    }

    // Queues the next parts of the clip into every idle buffer.
    void Fill(Voice& v) {
        const std::vector<int16_t>& pcm = *v.pcm;
        const int64_t total = v.clip->samples();
        const int channels = v.clip->channels();
        while (!v.idle.empty() && !v.drained) {
            // The wrap to frame 0 happens between two buffers. A voice that does not loop is
            // marked drained instead, and what is already queued plays out.
            if (v.cursor >= total) {
                if (!v.loop || total == 0) {
                    v.drained = true;
                    break;
                }
                v.cursor = 0;
            }
            // A clip of 10000 frames is cut into 4096, 4096 and 1808; when looping, the fourth
            // buffer starts again at frame 0.
            const int frames = static_cast<int>(std::min<int64_t>(kChunkFrames, total - v.cursor));
            const ALuint buffer = v.idle.back();
            v.idle.pop_back();
            // The cursor counts frames while pcm holds interleaved samples: frame 4096 of a stereo
            // clip begins at sample 8192.
            alBufferData(buffer, FormatOf(*v.clip), pcm.data() + v.cursor * channels,
                         static_cast<ALsizei>(frames * channels * sizeof(int16_t)),
                         v.clip->frequency());
            alSourceQueueBuffers(Source(v), 1, &buffer);
            v.queued.push_back({buffer, v.cursor, frames});
            v.cursor += frames;
        }
    }

    // Empties the queue and streams again from frame.
    void Restart(Voice& v, int64_t frame) {
        const ALuint source = Source(v);
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        v.queued.clear();
        const Slot& slot = slots[v.slot];
        // The queue was just dropped, played or not, so all of the slot's buffers are idle again.
        v.idle.assign(slot.buffers.begin(), slot.buffers.end());
        v.cursor = frame;
        v.drained = false;
        Fill(v);
        // A paused voice is filled but stays silent until SetPaused or SetMaster starts it.
        if (Audible(v)) alSourcePlay(source);
    }

    Voice* Find(Handle h) {
        auto it = voices.find(h);
        return it == voices.end() ? nullptr : &it->second;
    }
};

std::unique_ptr<OpenAlMixer> OpenAlMixer::Open(std::string& why) {
    auto d = std::make_unique<Device>();
    d->device = alcOpenDevice(nullptr);
    if (!d->device) {
        why = "no sound device";
        return nullptr;
    }
    d->context = alcCreateContext(d->device, nullptr);
    // Every later AL call acts on the current context. A failure here undoes what was opened, in
    // reverse order.
    if (!d->context || !alcMakeContextCurrent(d->context)) {
        why = "the sound device refused an OpenAL context";
        if (d->context) alcDestroyContext(d->context);
        alcCloseDevice(d->device);
        return nullptr;
    }
    return std::unique_ptr<OpenAlMixer>(new OpenAlMixer(std::move(d)));
}

OpenAlMixer::OpenAlMixer(std::unique_ptr<Device> device) : d_(std::move(device)) {}

OpenAlMixer::~OpenAlMixer() {
    // A buffer still queued on a source cannot be deleted, so the voices are released first; the
    // context goes after the objects made in it.
    StopAll();
    for (Slot& s : d_->slots) {
        alDeleteSources(1, &s.source);
        alDeleteBuffers(static_cast<ALsizei>(kBuffersPerVoice), s.buffers.data());
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(d_->context);
    alcCloseDevice(d_->device);
}

Mixer::Handle OpenAlMixer::Play(std::shared_ptr<const AudioClip> clip, double start, bool loop,
                                float gain) {
    // Refusing empty clips also keeps the remainders taken here and in Seek from dividing by zero.
    if (!clip || clip->samples() == 0) return 0;
    int64_t frame = static_cast<int64_t>(std::max(start, 0.0) * clip->frequency());
    // A looping clip of 88200 frames at 44100 Hz started at 2.5 seconds gives frame 110250, which
    // wraps to 22050, half a second in.
    if (frame >= clip->samples()) {
        if (!loop) return 0;
        frame %= clip->samples();
    }
    size_t slot = 0;
    if (!d_->AcquireSlot(slot)) return 0;
    const Handle h = NextHandle();
    Voice& v = d_->voices[h];
    v.slot = slot;
    // Taken before the next line moves clip away.
    v.pcm = clip->Pcm();
    v.clip = std::move(clip);
    v.loop = loop;
    const ALuint source = d_->Source(v);
    // The source may have served another voice, so its settings are all written again. A relative
    // position of zero puts the sound at the listener.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    // Off even for looping voices: OpenAL would repeat the queue, while Fill does the looping over
    // the whole clip.
    alSourcei(source, AL_LOOPING, AL_FALSE);
    alSourcef(source, AL_PITCH, 1);
    alSourcef(source, AL_GAIN, gain);
    d_->Restart(v, frame);
    return h;
}

void OpenAlMixer::Stop(Handle voice) {
    if (auto it = d_->voices.find(voice); it != d_->voices.end()) d_->Release(it);
}

void OpenAlMixer::SetPaused(Handle voice, bool paused) {
    Voice* v = d_->Find(voice);
    if (!v || v->paused == paused) return;
    // Recorded even under a master pause; the voice then starts only when SetMaster resumes.
    v->paused = paused;
    if (paused)
        alSourcePause(d_->Source(*v));
    else if (d_->Audible(*v))
        alSourcePlay(d_->Source(*v));
}

void OpenAlMixer::SetGain(Handle voice, float gain) {
    if (Voice* v = d_->Find(voice)) alSourcef(d_->Source(*v), AL_GAIN, gain);
}

void OpenAlMixer::SetLoop(Handle voice, bool loop) {
    Voice* v = d_->Find(voice);
    if (!v) return;
    v->loop = loop;
    // Lets Fill go on from frame 0 although the end was already queued. Turning looping off takes
    // effect when the cursor next reaches the end.
    if (loop) v->drained = false;
}

void OpenAlMixer::Seek(Handle voice, double seconds) {
    Voice* v = d_->Find(voice);
    if (!v) return;
    const int64_t frame = static_cast<int64_t>(std::max(seconds, 0.0) * v->clip->frequency());
    if (frame >= v->clip->samples() && !v->loop) {
        Stop(voice);
        return;
    }
    d_->Restart(*v, frame % v->clip->samples());
}

bool OpenAlMixer::IsPlaying(Handle voice) const { return d_->voices.count(voice) != 0; }

double OpenAlMixer::Position(Handle voice) const {
    const Voice* v = d_->Find(voice);
    if (!v) return 0;
    ALint offset = 0;
    // The offset counts from the head of the queue, including played buffers not yet taken back.
    // With parts {8192, 1808 frames} and {0, 4096 frames} queued, offset 2000 passes the first and
    // gives frame 192.
    alGetSourcei(d_->Source(*v), AL_SAMPLE_OFFSET, &offset);
    for (const Queued& q : v->queued) {
        if (offset < q.frames) return static_cast<double>(q.start + offset) / v->clip->frequency();
        offset -= q.frames;
    }
    return static_cast<double>(v->cursor % std::max<int64_t>(v->clip->samples(), 1)) /
           v->clip->frequency();
}

void OpenAlMixer::SetMaster(float gain, bool paused) {
    alListenerf(AL_GAIN, gain);
    // The gain is applied on every call, but sources are touched only when the pause changes.
    // Voices paused on their own are skipped, so they stay paused when the master resumes.
    if (paused == d_->masterPaused) return;
    d_->masterPaused = paused;
    for (auto& [handle, v] : d_->voices) {
        if (v.paused) continue;
        if (paused)
            alSourcePause(d_->Source(v));
        else
            alSourcePlay(d_->Source(v));
    }
}

void OpenAlMixer::Update(float) {
    for (auto it = d_->voices.begin(); it != d_->voices.end();) {
        Voice& v = it->second;
        d_->Reclaim(v);
        d_->Fill(v);
        // Read after refilling, so a silent source with an empty queue has reached its end. Paused
        // voices fail the Audible test and are kept.
        ALint state = AL_STOPPED;
        alGetSourcei(d_->Source(v), AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING && d_->Audible(v)) {
            if (v.queued.empty()) {
                // Played through: the source goes back to the pool.
                auto done = it++;
                // The loop's iterator has already moved on, because Release erases this entry.
                d_->Release(done);
                continue;
            }
            // Ran dry during a long frame: go on from what is queued now.
            alSourcePlay(d_->Source(v));
        }
        ++it;
    }
}

void OpenAlMixer::StopAll() {
    while (!d_->voices.empty()) d_->Release(d_->voices.begin());
}

}  // namespace engine
