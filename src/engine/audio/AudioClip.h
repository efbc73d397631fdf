// A sound asset: Ogg Vorbis data read from the assets, or PCM made in code.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// The game names some fifty tracks, effects and voices, but a run hears only a few, so a clip
// of the assets is opened by its path when first needed (its length asked, or played): only
// then are its bytes read and its headers parsed. Where the file is not there yet (the
// browser fetches the music after start-up) the clip reads as empty, plays nothing, and is
// opened again the next time somebody asks. Its length and format come from the headers,
// which is all a run without a sound device needs.
//
// A mixer reads samples through a Reader. A short clip (an effect) is decoded once, the
// first time a reader is made, and stays decoded; a long one (music, narration) is never
// decoded whole: its reader is a Vorbis decoder over the compressed bytes that decodes what
// is read, so a long track costs a few hundred kilobytes however long it is.
class AudioClip {
public:
    // Reads a clip's interleaved samples from a frame on. Not shared between threads: a
    // mixer makes one per voice, on its audio side.
    class Reader {
    public:
        virtual ~Reader() = default;
        // Writes up to frames frames; returns how many (fewer only at the end of the clip).
        // A stream that fails to decode goes on as silence up to the clip's length.
        virtual int Read(int16_t* out, int frames) = 0;
        virtual void Seek(int64_t frame) = 0;
    };

    // A clip of Ogg Vorbis bytes; null (and one line on stderr) when they are not a stream
    // stb_vorbis can read. path is the resource path it came from ("Music/T1"), name its last
    // part ("T1").
    static std::shared_ptr<const AudioClip> FromOgg(std::string path, std::string bytes);
    // The clip of the asset "<path>.ogg", opened when first needed; null only for an empty
    // path.
    static std::shared_ptr<const AudioClip> FromResource(std::string path);
    // A clip of interleaved 16-bit samples; null when the format makes no sense.
    static std::shared_ptr<const AudioClip> FromPcm(std::string name, int channels, int frequency,
                                                    std::vector<int16_t> interleaved);

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    // These open a clip of the assets that is not open yet (reading its file).
    int channels() const;
    int frequency() const;
    // Sample frames (one sample per channel each); 0 for a clip that cannot be opened (yet).
    int64_t samples() const;
    // Seconds.
    float length() const;
    // Whether its readers decode as they go rather than from samples decoded once.
    bool streamed() const;

    // A reader from frame 0. For a short clip the first call decodes it (a few hundred
    // microseconds), so a mixer calls this off the main thread where it has one.
    std::unique_ptr<Reader> OpenReader() const;

    using Samples = std::shared_ptr<const std::vector<int16_t>>;
    // The whole clip's interleaved samples, decoded when needed (kept for a short clip). A
    // stream that fails to decode reads as silence of the clip's length.
    Samples Pcm() const;

private:
    AudioClip() = default;
    // Reads and parses the file of a clip of the assets that is not open yet.
    void Open() const;
    Samples DecodeAll() const;

    std::string name_;
    std::string path_;
    mutable std::mutex mutex_;  // opening and decoding may happen on the audio thread
    mutable bool open_ = true;  // false: a clip of the assets whose file is not read yet
    mutable bool missingLogged_ = false;
    mutable int channels_ = 1;
    mutable int frequency_ = 44100;
    mutable int64_t samples_ = 0;
    mutable std::string encoded_;  // set once, when opened; never changes after
    mutable Samples kept_;         // short clips, and clips made from samples
};

}  // namespace engine
