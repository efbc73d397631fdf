// A sound asset: Ogg Vorbis data read from the assets, or PCM made in code.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Every clip of the game (some fifty tracks, effects and voices) is loaded when the sound
// manager starts, but only a few are ever heard in one run, so a clip keeps its compressed
// bytes and decodes them to 16-bit PCM when a mixer asks for samples. Its length and format
// come from the stream's headers, which is all a run without a sound device needs. Short
// clips (effects) stay decoded; a long one (a music track: megabytes of samples) only while
// somebody holds its samples, so a session that visits every track does not keep them all.
class AudioClip {
public:
    // A clip of Ogg Vorbis bytes; null (and one line on stderr) when they are not a stream
    // stb_vorbis can read. path is the resource path it came from ("Music/T1"), name its last
    // part ("T1").
    static std::shared_ptr<const AudioClip> FromOgg(std::string path, std::string bytes);
    // A clip of interleaved 16-bit samples; null when the format makes no sense.
    static std::shared_ptr<const AudioClip> FromPcm(std::string name, int channels, int frequency,
                                                    std::vector<int16_t> interleaved);

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames (one sample per channel each).
    int64_t samples() const { return samples_; }
    // Seconds.
    float length() const;

    using Samples = std::shared_ptr<const std::vector<int16_t>>;
    // The interleaved samples, decoded when needed; hold on to them while playing. A stream
    // that fails to decode reads as silence of the clip's length, so a mixer never has to check.
    Samples Pcm() const;

private:
    AudioClip() = default;

    std::string name_;
    std::string path_;
    int channels_ = 1;
    int frequency_ = 44100;
    int64_t samples_ = 0;
    std::string encoded_;
    mutable Samples kept_;  // short clips, and clips made from samples
    mutable std::weak_ptr<const std::vector<int16_t>> shared_;
};

}  // namespace engine
