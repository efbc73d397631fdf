#include "Narrator.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

#include "WavReader.h"

// POSIX leaves this declaration to the program; it hands our environment on to the child.
extern char** environ;

namespace audiotool {

namespace {

// Narration as loud as the music is heard (about -18 dBFS RMS) and never peaking above it: a
// voice's crest is high, so its loudest syllables are bent under the ceiling.
constexpr float kPeak = 0.9f;
constexpr float kLevel = -18.5f;
constexpr float kVoiceCeiling = 0.8f;
constexpr double kPadSeconds = 0.04;

// The search resumes after the inserted text, so a replacement containing the pattern cannot loop.
// The pattern must not be empty.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// Cuts the silence espeak-ng leaves around the words, keeping a breath of it.
void Trim(Pcm& pcm) {
    const auto channels = static_cast<size_t>(pcm.channels);
    float peak = 0;
    for (float s : pcm.samples) peak = std::max(peak, std::abs(s));
    // Covers an empty clip as well as pure silence, and keeps the scaling below from dividing by
    // zero.
    if (peak <= 0) {
        pcm.samples.clear();
        return;
    }
    const float quiet = peak * 0.02f;
    // Reversed on purpose, so the first loud frame sets both. The peak itself exceeds the
    // threshold, so one is found; last is exclusive.
    size_t first = pcm.frames(), last = 0;
    for (size_t i = 0; i < pcm.frames(); ++i)
        for (size_t c = 0; c < channels; ++c)
            if (std::abs(pcm.samples[i * channels + c]) > quiet) {
                first = std::min(first, i);
                last = i + 1;
            }
    const auto pad = static_cast<size_t>(kPadSeconds * pcm.rate);
    // The sizes are unsigned, so subtracting without this test would wrap near the start.
    first = first > pad ? first - pad : 0;
    last = std::min(pcm.frames(), last + pad);
    std::vector<float> kept(pcm.samples.begin() + static_cast<std::ptrdiff_t>(first * channels),
                            pcm.samples.begin() + static_cast<std::ptrdiff_t>(last * channels));
    for (float& s : kept) s *= kPeak / peak;
    // Five milliseconds, or 110 frames at 22050 Hz, but at most half the clip so that the two
    // fades never overlap. They avoid clicks at the cuts.
    const size_t fade =
        std::min<size_t>(kept.size() / channels / 2, static_cast<size_t>(pcm.rate / 200));
    const size_t frames = kept.size() / channels;
    for (size_t i = 0; i < fade; ++i)
        for (size_t c = 0; c < channels; ++c) {
            const float k = static_cast<float>(i) / static_cast<float>(fade);
            kept[i * channels + c] *= k;
            kept[(frames - 1 - i) * channels + c] *= k;
        }
    pcm.samples = std::move(kept);
}

}  // namespace

std::string LookUpText(const std::string& tsvFile, const std::string& id) {
    std::ifstream in(tsvFile);
    std::string line;
    // With the tab included, id "a1" does not match a line for "a10".
    const std::string key = id + "\t";
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) != 0) continue;
        std::string text = line.substr(key.size());
        if (!text.empty() && text.back() == '\r') text.pop_back();
        ReplaceAll(text, "[n]", " ");
        ReplaceAll(text, "|", " ");
        return text;
    }
    return {};
}

bool Speak(const std::string& espeak, const std::string& text, const std::string& scratchWav,
           Pcm& out, std::string& error) {
    // A calm museum guide: received pronunciation, a little slower than espeak-ng's default
    // with short gaps between words (the long goal names run together otherwise), about 150
    // words a minute, and a pitch a little lower than its default.
    std::vector<std::string> args{espeak, "-v", "en-gb-x-rp", "-s", "145",      "-p",
                                  "40",   "-g", "3",          "-w", scratchWav, text};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, espeak.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        error = "cannot start " + espeak + " (apt-get install espeak-ng)";
        return false;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = espeak + " failed on \"" + text + "\"";
        return false;
    }
    const bool read = ReadWav(scratchWav, out, error);
    std::remove(scratchWav.c_str());
    if (!read) return false;
    Trim(out);
    if (out.samples.empty()) {
        error = espeak + " said nothing for \"" + text + "\"";
        return false;
    }
    Level(kLevel, kVoiceCeiling, out.samples);
    return true;
}

}  // namespace audiotool
