/*
 * Loads a whole WAV file into memory and walks its RIFF chunks until it meets the audio data,
 * whose 16-bit samples become floats from -1 to just under 1. The format chunk has to come before
 * the data chunk, since the data branch checks the values that the format branch stored. pcm is
 * written only once those checks pass, so a failed read leaves it as it was.
 */
#include "WavReader.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>

namespace audiotool {

namespace {

uint32_t U32(const std::string& b, size_t at) {
    // Going through unsigned char keeps a byte of 0x80 or more from being sign-extended over the
    // higher bytes.
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

uint16_t U16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) |
                                 static_cast<unsigned char>(b[at + 1]) << 8);
}

}  // namespace

bool ReadWav(const std::string& file, Pcm& pcm, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        error = file + ": not a WAV file";
        return false;
    }
    int channels = 0, bits = 0, format = 0;
    uint32_t rate = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        // espeak-ng may leave the data size open when it streams; the file's end bounds it.
        const size_t size = std::min<size_t>(U32(b, at + 4), b.size() - at - 8);
        const size_t body = at + 8;
        if (id == "fmt " && size >= 16) {
            format = U16(b, body);
            channels = U16(b, body + 2);
            rate = U32(b, body + 4);
            bits = U16(b, body + 14);
        } else if (id == "data") {
            if (format != 1 || bits != 16 || channels < 1 || channels > 2 || rate < 8000) {
                error = file + ": not 16-bit PCM, mono or stereo";
                return false;
            }
            pcm.rate = static_cast<int>(rate);
            pcm.channels = channels;
            pcm.samples.resize(size / 2);
            for (size_t i = 0; i < pcm.samples.size(); ++i)
                pcm.samples[i] = static_cast<int16_t>(U16(b, body + 2 * i)) / 32768.0f;
            // Drops a last frame that is cut short: 5 samples in stereo become 4.
            pcm.samples.resize(pcm.samples.size() / channels * channels);
            return true;
        }
        // RIFF pads odd chunks to an even length, so a body of 5 bytes moves on by 6.
        at = body + size + (size & 1);
    }
    error = file + ": no audio data";
    return false;
}

}  // namespace audiotool
