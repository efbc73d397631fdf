/*
 * Builds sound clips from Ogg Vorbis bytes, an asset path or 16-bit samples, and hands out readers
 * over them. A clip of an asset stays closed until an accessor, OpenReader or Pcm takes the mutex
 * and runs Open, which loads the bytes and checks their headers. OpenReader then goes by length:
 * up to 5 seconds, the clip is decoded whole into kept_, which its PcmReaders share; a longer one
 * gets a VorbisReader with a decoder of its own over encoded_. Clips made from samples have kept_
 * from the start.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine {

namespace {

// Bounds on what a clip may claim in its headers, so a damaged file cannot ask for gigabytes.
constexpr int kMaxChannels = 2;
constexpr int kMinFrequency = 8000;
constexpr int kMaxFrequency = 96000;
constexpr int64_t kMaxSeconds = 600;
// Clips up to this long are decoded once and kept; longer ones stream.
constexpr double kKeepSeconds = 5;

// Zero frames pass, so an empty clip is valid. At 44100 Hz the limit is 600 * 44100 = 26,460,000
// frames. The lower bounds keep channels and frequency off zero, and later code divides by both.
bool SaneFormat(int channels, int frequency, int64_t samples) {
    return channels >= 1 && channels <= kMaxChannels && frequency >= kMinFrequency &&
           frequency <= kMaxFrequency && samples >= 0 && samples <= kMaxSeconds * frequency;
}

std::string LastPart(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// stb_vorbis reads this memory in place, so bytes must stay alive and unchanged until the stream
// is closed.
stb_vorbis* OpenVorbis(const std::string& bytes, int* error) {
    return stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                  static_cast<int>(bytes.size()), error, nullptr);
}

// Reads the headers of bytes; false (and one line on stderr) when no mixer could play them.
bool ReadHeaders(const std::string& path, const std::string& bytes, int& channels, int& frequency,
                 int64_t& samples) {
    int error = 0;
    stb_vorbis* stream = OpenVorbis(bytes, &error);
    if (!stream) {
        engine::LogError("audio {}: not an Ogg Vorbis stream (stb_vorbis error {})", path.c_str(),
                         error);
        return false;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(stream);
    samples = stb_vorbis_stream_length_in_samples(stream);
    // Closed before the format check, so neither return below leaves a decoder open; info is a
    // copy.
    stb_vorbis_close(stream);
    channels = info.channels;
    frequency = static_cast<int>(info.sample_rate);
    if (!SaneFormat(channels, frequency, samples)) {
        engine::LogError("audio {}: unsupported format ({} channels, {} Hz, {} frames)",
                         path.c_str(), channels, frequency, static_cast<long long>(samples));
        return false;
    }
    return true;
}

class PcmReader final : public AudioClip::Reader {
public:
    PcmReader(AudioClip::Samples pcm, int channels) : pcm_(std::move(pcm)), channels_(channels) {}
    int Read(int16_t* out, int frames) override {
        const int64_t total = static_cast<int64_t>(pcm_->size()) / channels_;
        // Seek may have left at_ past the end, which makes the difference negative and n zero.
        // With 1000 frames and at_ at 900, a request for 256 copies 100.
        const int n = static_cast<int>(std::clamp<int64_t>(total - at_, 0, frames));
        std::memcpy(out, pcm_->data() + at_ * channels_,
                    static_cast<size_t>(n) * static_cast<size_t>(channels_) * sizeof(int16_t));
        at_ += n;
        return n;
    }
    void Seek(int64_t frame) override { at_ = std::max<int64_t>(frame, 0); }

private:
    AudioClip::Samples pcm_;
    int channels_;
    int64_t at_ = 0;
};

// Decodes as it is read. The clip (and with it the bytes) outlives the reader: the voice
// that owns the reader holds the clip.
class VorbisReader final : public AudioClip::Reader {
public:
    // bytes is used in place, not copied. If the decoder does not open, stream_ stays null and
    // Read gives silence for the clip's length.
    VorbisReader(const std::string& bytes, int channels, int64_t samples, std::string path)
        : channels_(channels), samples_(samples), path_(std::move(path)) {
        int error = 0;
        stream_ = OpenVorbis(bytes, &error);
    }
    ~VorbisReader() override {
        if (stream_) stb_vorbis_close(stream_);
    }
    VorbisReader(const VorbisReader&) = delete;
    VorbisReader& operator=(const VorbisReader&) = delete;

    int Read(int16_t* out, int frames) override {
        const int wanted = static_cast<int>(std::clamp<int64_t>(samples_ - at_, 0, frames));
        int done = 0;
        while (stream_ && done < wanted) {
            // The size argument counts single samples, but the result counts frames. Stereo with
            // 512 wanted and 100 done writes from out + 200, with room for 824.
            const int got = stb_vorbis_get_samples_short_interleaved(
                stream_, channels_, out + static_cast<ptrdiff_t>(done) * channels_,
                (wanted - done) * channels_);
            if (got <= 0) break;
            done += got;
        }
        if (done < wanted) {
            // Fail closes the stream and clears stream_, so later reads skip the loop and go
            // straight to the silence, and the error is logged once.
            if (stream_) Fail("the stream ends early");
            std::fill(out + static_cast<ptrdiff_t>(done) * channels_,
                      out + static_cast<ptrdiff_t>(wanted) * channels_, int16_t{0});
        }
        // Silent frames count too, so the clip ends where its headers say.
        at_ += wanted;
        return wanted;
    }
    void Seek(int64_t frame) override {
        at_ = std::clamp<int64_t>(frame, 0, samples_);
        if (stream_ && !stb_vorbis_seek(stream_, static_cast<unsigned int>(at_)))
            Fail("cannot seek");
    }

private:
    void Fail(const char* why) {
        engine::LogError("audio {}: {}; it goes on as silence", path_.c_str(), why);
        stb_vorbis_close(stream_);
        stream_ = nullptr;
    }

    stb_vorbis* stream_ = nullptr;
    int channels_;
    int64_t samples_;
    int64_t at_ = 0;
    std::string path_;
};

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::FromOgg(std::string path, std::string bytes) {
    int channels = 0, frequency = 0;
    int64_t samples = 0;
    if (!ReadHeaders(path, bytes, channels, frequency, samples)) return nullptr;
    std::shared_ptr<AudioClip> clip(new AudioClip);
    clip->name_ = LastPart(path);
    clip->path_ = std::move(path);
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    clip->samples_ = samples;
    clip->encoded_ = std::move(bytes);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::FromResource(std::string path) {
    if (path.empty()) return nullptr;
    std::shared_ptr<AudioClip> clip(new AudioClip);
    clip->name_ = LastPart(path);
    clip->path_ = std::move(path);
    clip->open_ = false;
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::FromPcm(std::string name, int channels, int frequency,
                                                    std::vector<int16_t> interleaved) {
    // The channel test comes first so that the remainder is never taken by zero. Seven samples for
    // two channels leave half a frame over and give null.
    if (channels < 1 || interleaved.size() % static_cast<size_t>(channels) != 0) return nullptr;
    const int64_t samples = static_cast<int64_t>(interleaved.size()) / channels;
    if (!SaneFormat(channels, frequency, samples)) return nullptr;
    std::shared_ptr<AudioClip> clip(new AudioClip);
    clip->name_ = std::move(name);
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    clip->samples_ = samples;
    clip->kept_ = std::make_shared<const std::vector<int16_t>>(std::move(interleaved));
    return clip;
}

void AudioClip::Open() const {
    // The caller holds mutex_, which is not recursive, so nothing in here may call an accessor
    // that locks it.
    if (open_) return;
    std::optional<std::string> bytes = Resources::LoadBytes(path_ + ".ogg");
    if (!bytes) {
        // Not there (yet): asked again next time.
        if (!missingLogged_) engine::LogError("audio {}: no such clip", path_.c_str());
        missingLogged_ = true;
        return;
    }
    // Set before the headers are parsed: a file that is there but cannot be played is read and
    // reported once, not on every call.
    open_ = true;
    int channels = 0, frequency = 0;
    int64_t samples = 0;
    if (!ReadHeaders(path_, *bytes, channels, frequency, samples)) return;  // stays empty
    channels_ = channels;
    frequency_ = frequency;
    samples_ = samples;
    // VorbisReaders go on reading encoded_ after the lock is released, so it must not change once
    // set.
    encoded_ = std::move(*bytes);
}

int AudioClip::channels() const {
    std::lock_guard lock(mutex_);
    Open();
    return channels_;
}

int AudioClip::frequency() const {
    std::lock_guard lock(mutex_);
    Open();
    return frequency_;
}

int64_t AudioClip::samples() const {
    std::lock_guard lock(mutex_);
    Open();
    return samples_;
}

float AudioClip::length() const {
    std::lock_guard lock(mutex_);
    Open();
    // frequency_ is never zero: 44100 at first, later only a value that SaneFormat let through.
    return static_cast<float>(static_cast<double>(samples_) / frequency_);
}

bool AudioClip::streamed() const {
    std::lock_guard lock(mutex_);
    Open();
    return !kept_ && static_cast<double>(samples_) / frequency_ > kKeepSeconds;
}

std::unique_ptr<AudioClip::Reader> AudioClip::OpenReader() const {
    std::lock_guard lock(mutex_);
    Open();
    // Repeats the test of streamed(), which would lock mutex_ a second time; the two must agree.
    // Exactly 5 seconds, 220500 frames at 44100 Hz, is still decoded whole.
    if (!kept_ && static_cast<double>(samples_) / frequency_ > kKeepSeconds)
        return std::make_unique<VorbisReader>(encoded_, channels_, samples_, path_);
    if (!kept_) kept_ = DecodeAll();
    return std::make_unique<PcmReader>(kept_, channels_);
}

// A long clip without kept samples is decoded anew on every call, and only the caller holds the
// result: one minute of stereo at 44100 Hz is about 10 MB.
AudioClip::Samples AudioClip::Pcm() const {
    std::lock_guard lock(mutex_);
    Open();
    if (kept_) return kept_;
    Samples samples = DecodeAll();
    if (static_cast<double>(samples_) / frequency_ <= kKeepSeconds) kept_ = samples;
    return samples;
}

AudioClip::Samples AudioClip::DecodeAll() const {
    auto pcm = std::make_shared<std::vector<int16_t>>();
    if (!encoded_.empty()) {
        int channels = 0, frequency = 0;
        short* out = nullptr;
        const int frames = stb_vorbis_decode_memory(
            reinterpret_cast<const unsigned char*>(encoded_.data()),
            static_cast<int>(encoded_.size()), &channels, &frequency, &out);
        if (frames < 0 || !out || channels != channels_) {
            engine::LogError("audio {}: the stream does not decode; it plays as silence",
                             path_.c_str());
        } else {
            // If the headers promise 1000 stereo frames and the decoder gives 990, 1980 samples
            // are copied here and the resize below adds 20 zeros; a surplus is cut off.
            const size_t count = static_cast<size_t>(frames) * static_cast<size_t>(channels);
            pcm->assign(out, out + count);
        }
        // stb_vorbis allocates out with malloc; when it gave none, freeing null does nothing.
        std::free(out);
    }
    // The headers gave the length every caller has already seen; the samples keep to it.
    pcm->resize(static_cast<size_t>(samples_) * static_cast<size_t>(channels_), 0);
    return pcm;
}

}  // namespace engine
