#include "engine/audio/AudioClip.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine {

namespace {

// Bounds on what a clip may claim in its headers, so a damaged file cannot ask for gigabytes.
constexpr int kMaxChannels = 2;
constexpr int kMinFrequency = 8000;
constexpr int kMaxFrequency = 96000;
constexpr int64_t kMaxSeconds = 600;
// Clips up to this long stay decoded once they have been played.
constexpr double kKeepSeconds = 5;

bool SaneFormat(int channels, int frequency, int64_t samples) {
    return channels >= 1 && channels <= kMaxChannels && frequency >= kMinFrequency &&
           frequency <= kMaxFrequency && samples >= 0 && samples <= kMaxSeconds * frequency;
}

std::string LastPart(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::FromOgg(std::string path, std::string bytes) {
    int error = 0;
    stb_vorbis* stream =
        stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                               static_cast<int>(bytes.size()), &error, nullptr);
    if (!stream) {
        engine::LogError("audio {}: not an Ogg Vorbis stream (stb_vorbis error {})", path.c_str(),
                         error);
        return nullptr;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(stream);
    const int64_t samples = stb_vorbis_stream_length_in_samples(stream);
    stb_vorbis_close(stream);
    if (!SaneFormat(info.channels, static_cast<int>(info.sample_rate), samples)) {
        engine::LogError("audio {}: unsupported format ({} channels, {} Hz, {} frames)",
                         path.c_str(), info.channels, info.sample_rate,
                         static_cast<long long>(samples));
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip);
    clip->name_ = LastPart(path);
    clip->path_ = std::move(path);
    clip->channels_ = info.channels;
    clip->frequency_ = static_cast<int>(info.sample_rate);
    clip->samples_ = samples;
    clip->encoded_ = std::move(bytes);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::FromPcm(std::string name, int channels, int frequency,
                                                    std::vector<int16_t> interleaved) {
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

float AudioClip::length() const {
    return static_cast<float>(static_cast<double>(samples_) / frequency_);
}

AudioClip::Samples AudioClip::Pcm() const {
    if (kept_) return kept_;
    if (Samples live = shared_.lock()) return live;
    int channels = 0, frequency = 0;
    short* out = nullptr;
    const int frames =
        stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(encoded_.data()),
                                 static_cast<int>(encoded_.size()), &channels, &frequency, &out);
    auto pcm = std::make_shared<std::vector<int16_t>>();
    if (frames < 0 || !out || channels != channels_) {
        engine::LogError("audio {}: the stream does not decode; it plays as silence",
                         path_.c_str());
    } else {
        const size_t count = static_cast<size_t>(frames) * static_cast<size_t>(channels);
        pcm->assign(out, out + count);
    }
    std::free(out);
    // The headers gave the length every caller has already seen; the samples keep to it.
    pcm->resize(static_cast<size_t>(samples_) * static_cast<size_t>(channels_), 0);
    Samples samples = std::move(pcm);
    if (length() <= kKeepSeconds)
        kept_ = samples;
    else
        shared_ = samples;
    return samples;
}

}  // namespace engine
