#include "engine/platform/native/OpenAlMixer.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"

// The browser build has no threads: there each frame's Update streams instead.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define TILERISE_AUDIO_THREAD 0
#else
#define TILERISE_AUDIO_THREAD 1
#endif

namespace engine {

namespace {

constexpr int kChunkFrames = 4096;
constexpr size_t kBuffersPerVoice = 4;
// How often the audio thread looks for played buffers: far inside the ~0.4 s a voice has
// queued at 32 kHz.
constexpr std::chrono::milliseconds kPoll{10};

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

struct Voice {
    size_t slot = 0;
    std::shared_ptr<const AudioClip> clip;
    // Made and used by the audio thread only (it may decode); shared so that a voice stopped
    // while the thread decodes for it keeps its reader alive until the thread is done.
    std::shared_ptr<AudioClip::Reader> reader;
    int64_t readerAt = 0;  // the frame the reader reads next
    std::deque<Queued> queued;
    std::vector<ALuint> idle;  // buffers waiting to be filled
    int64_t cursor = 0;        // the next frame to queue
    uint64_t epoch = 0;        // bumped by a seek: decoding begun before it is dropped
    bool loop = false;
    bool paused = false;
    bool drained = false;  // everything up to the clip's end is queued
};

ALenum FormatOf(int channels) { return channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16; }

// Decoding the audio thread does outside the lock: the next chunks of one voice.
struct Job {
    Mixer::Handle handle;
    uint64_t epoch;
    std::shared_ptr<const AudioClip> clip;
    std::shared_ptr<AudioClip::Reader> reader;  // null: the thread makes it
    int64_t readerAt, cursor;
    bool loop;
    size_t chunks;
    std::vector<std::vector<int16_t>> data;
    std::vector<int64_t> starts;
};

}  // namespace

// The main thread's calls and the audio thread share everything here under one lock; the
// lock is never held while decoding.
struct OpenAlMixer::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::mutex mutex;
    std::condition_variable wake;
    bool quit = false;
    std::thread thread;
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

    // Empties the queue; the audio thread streams again from frame.
    void Restart(Voice& v, int64_t frame) {
        const ALuint source = Source(v);
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        v.queued.clear();
        const Slot& slot = slots[v.slot];
        v.idle.assign(slot.buffers.begin(), slot.buffers.end());
        v.cursor = frame;
        v.drained = false;
        ++v.epoch;
    }

    Voice* Find(Handle h) {
        auto it = voices.find(h);
        return it == voices.end() ? nullptr : &it->second;
    }

    // Under the lock: what each voice needs decoded next.
    std::vector<Job> CollectJobs() {
        std::vector<Job> jobs;
        for (auto& [handle, v] : voices) {
            if (!v.queued.empty()) Reclaim(v);
            if (v.drained || v.idle.empty()) continue;
            jobs.push_back({handle,
                            v.epoch,
                            v.clip,
                            v.reader,
                            v.readerAt,
                            v.cursor,
                            v.loop,
                            v.idle.size(),
                            {},
                            {}});
        }
        return jobs;
    }

    // Without the lock: decodes the chunks of a job, wrapping a loop to its start.
    static void Decode(Job& job) {
        if (!job.reader) {
            job.reader = job.clip->OpenReader();
            job.readerAt = 0;
        }
        const int64_t total = job.clip->samples();
        const int channels = job.clip->channels();
        for (size_t i = 0; i < job.chunks; ++i) {
            if (job.cursor >= total) {
                if (!job.loop || total == 0) break;
                job.cursor = 0;
            }
            const int frames =
                static_cast<int>(std::min<int64_t>(kChunkFrames, total - job.cursor));
            if (job.readerAt != job.cursor) job.reader->Seek(job.cursor);
            std::vector<int16_t> chunk(static_cast<size_t>(frames) * static_cast<size_t>(channels));
            const int got = job.reader->Read(chunk.data(), frames);
            chunk.resize(static_cast<size_t>(std::max(got, 0)) * static_cast<size_t>(channels));
            job.starts.push_back(job.cursor);
            job.data.push_back(std::move(chunk));
            job.cursor += frames;
            job.readerAt = job.cursor;
        }
    }

    // Under the lock: queues what was decoded, unless the voice ended or moved meanwhile, and
    // keeps each source playing.
    void Deliver(std::vector<Job>& jobs) {
        for (Job& job : jobs) {
            Voice* v = Find(job.handle);
            if (!v) continue;
            // Where the reader really is, even when a seek made its chunks stale.
            v->reader = job.reader;
            v->readerAt = job.readerAt;
            if (v->epoch != job.epoch) continue;
            const ALuint source = Source(*v);
            for (size_t i = 0; i < job.data.size() && !v->idle.empty(); ++i) {
                const std::vector<int16_t>& chunk = job.data[i];
                const int channels = v->clip->channels();
                const int frames = static_cast<int>(chunk.size()) / channels;
                if (frames == 0) continue;
                const ALuint buffer = v->idle.back();
                v->idle.pop_back();
                alBufferData(buffer, FormatOf(channels), chunk.data(),
                             static_cast<ALsizei>(chunk.size() * sizeof(int16_t)),
                             v->clip->frequency());
                alSourceQueueBuffers(source, 1, &buffer);
                v->queued.push_back({buffer, job.starts[i], frames});
            }
            v->cursor = job.cursor;
            if (v->cursor >= v->clip->samples() && !v->loop) v->drained = true;
        }
        for (auto it = voices.begin(); it != voices.end();) {
            Voice& v = it->second;
            ALint state = AL_STOPPED;
            alGetSourcei(Source(v), AL_SOURCE_STATE, &state);
            if (state != AL_PLAYING && Audible(v)) {
                if (v.queued.empty() && v.drained) {
                    // Played through: the source goes back to the pool.
                    auto done = it++;
                    Release(done);
                    continue;
                }
                // Just started, or ran dry: go on from what is queued now.
                if (!v.queued.empty()) alSourcePlay(Source(v));
            }
            ++it;
        }
    }

    // One round of refilling, the lock held on entry and exit but not while decoding.
    void Pass(std::unique_lock<std::mutex>& lock) {
        std::vector<Job> jobs = CollectJobs();
        if (!jobs.empty()) {
            lock.unlock();
            for (Job& job : jobs) Decode(job);
            lock.lock();
        }
        Deliver(jobs);
    }

    void Run() {
        std::unique_lock lock(mutex);
        while (!quit) {
            wake.wait_for(lock, kPoll);
            if (!quit) Pass(lock);
        }
    }

    // One round on the caller's thread, where there is no audio thread.
    void Step() {
        std::unique_lock lock(mutex);
        Pass(lock);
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
    if (!d->context || !alcMakeContextCurrent(d->context)) {
        why = "the sound device refused an OpenAL context";
        if (d->context) alcDestroyContext(d->context);
        alcCloseDevice(d->device);
        return nullptr;
    }
    Device* device = d.get();
#if TILERISE_AUDIO_THREAD
    d->thread = std::thread([device] { device->Run(); });
#else
    (void)device;
#endif
    return std::unique_ptr<OpenAlMixer>(new OpenAlMixer(std::move(d)));
}

OpenAlMixer::OpenAlMixer(std::unique_ptr<Device> device) : d_(std::move(device)) {}

OpenAlMixer::~OpenAlMixer() {
    {
        std::lock_guard lock(d_->mutex);
        d_->quit = true;
    }
    d_->wake.notify_one();
    if (d_->thread.joinable()) d_->thread.join();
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
    // Opens a clip not read yet: its length is needed now.
    if (!clip || clip->samples() == 0) return 0;
    int64_t frame = static_cast<int64_t>(std::max(start, 0.0) * clip->frequency());
    if (frame >= clip->samples()) {
        if (!loop) return 0;
        frame %= clip->samples();
    }
    Handle h = 0;
    {
        std::lock_guard lock(d_->mutex);
        size_t slot = 0;
        if (!d_->AcquireSlot(slot)) return 0;
        h = NextHandle();
        Voice& v = d_->voices[h];
        v.slot = slot;
        v.clip = std::move(clip);
        v.loop = loop;
        const ALuint source = d_->Source(v);
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0, 0, 0);
        alSourcei(source, AL_LOOPING, AL_FALSE);
        alSourcef(source, AL_PITCH, 1);
        alSourcef(source, AL_GAIN, gain);
        d_->Restart(v, frame);
    }
    // The audio thread decodes the first chunks and starts the source at once.
    d_->wake.notify_one();
    return h;
}

void OpenAlMixer::Stop(Handle voice) {
    std::lock_guard lock(d_->mutex);
    if (auto it = d_->voices.find(voice); it != d_->voices.end()) d_->Release(it);
}

void OpenAlMixer::SetPaused(Handle voice, bool paused) {
    std::lock_guard lock(d_->mutex);
    Voice* v = d_->Find(voice);
    if (!v || v->paused == paused) return;
    v->paused = paused;
    if (paused)
        alSourcePause(d_->Source(*v));
    else if (d_->Audible(*v) && !v->queued.empty())
        alSourcePlay(d_->Source(*v));
}

void OpenAlMixer::SetGain(Handle voice, float gain) {
    std::lock_guard lock(d_->mutex);
    if (Voice* v = d_->Find(voice)) alSourcef(d_->Source(*v), AL_GAIN, gain);
}

void OpenAlMixer::SetLoop(Handle voice, bool loop) {
    std::lock_guard lock(d_->mutex);
    Voice* v = d_->Find(voice);
    if (!v) return;
    v->loop = loop;
    if (loop) v->drained = false;
}

void OpenAlMixer::Seek(Handle voice, double seconds) {
    {
        std::lock_guard lock(d_->mutex);
        Voice* v = d_->Find(voice);
        if (!v) return;
        const int64_t frame = static_cast<int64_t>(std::max(seconds, 0.0) * v->clip->frequency());
        if (frame >= v->clip->samples() && !v->loop) {
            d_->Release(d_->voices.find(voice));
            return;
        }
        d_->Restart(*v, frame % v->clip->samples());
    }
    d_->wake.notify_one();
}

bool OpenAlMixer::IsPlaying(Handle voice) const {
    std::lock_guard lock(d_->mutex);
    return d_->voices.count(voice) != 0;
}

double OpenAlMixer::Position(Handle voice) const {
    std::lock_guard lock(d_->mutex);
    const Voice* v = d_->Find(voice);
    if (!v) return 0;
    ALint offset = 0;
    alGetSourcei(d_->Source(*v), AL_SAMPLE_OFFSET, &offset);
    for (const Queued& q : v->queued) {
        if (offset < q.frames) return static_cast<double>(q.start + offset) / v->clip->frequency();
        offset -= q.frames;
    }
    return static_cast<double>(v->cursor % std::max<int64_t>(v->clip->samples(), 1)) /
           v->clip->frequency();
}

void OpenAlMixer::SetMaster(float gain, bool paused) {
    std::lock_guard lock(d_->mutex);
    alListenerf(AL_GAIN, gain);
    if (paused == d_->masterPaused) return;
    d_->masterPaused = paused;
    for (auto& [handle, v] : d_->voices) {
        if (v.paused) continue;
        if (paused)
            alSourcePause(d_->Source(v));
        else if (!v.queued.empty())
            alSourcePlay(d_->Source(v));
    }
}

// The audio thread keeps every voice fed; without one (a browser without threads) the frame
// does.
void OpenAlMixer::Update(float) {
    if (!d_->thread.joinable()) d_->Step();
}

void OpenAlMixer::StopAll() {
    std::lock_guard lock(d_->mutex);
    while (!d_->voices.empty()) d_->Release(d_->voices.begin());
}

}  // namespace engine
