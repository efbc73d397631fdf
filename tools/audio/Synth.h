// Turns a score into samples.
#pragma once

#include <vector>

#include "Score.h"

namespace audiotool {

// Interleaved samples in -1 … 1 at the score's rate and channel count.
struct Pcm {
    int rate = 32000;
    int channels = 2;
    std::vector<float> samples;
    size_t frames() const { return samples.size() / static_cast<size_t>(channels); }
};

// The highest sample a levelled clip may reach, with room for the encoder's overshoot.
constexpr float kCeiling = 0.92f;

// Renders every note with its instrument, adds the echo and brings the peak to the score's
// gain (or its RMS to the score's level). A looping score is exactly its length long and joins its
// end to its start without a seam (notes ringing past the end sound at the start, as they would on
// the second time round); a score that plays once rings out and ends at the first silence.
Pcm Render(const Score& score);

// Brings the RMS of samples to level dBFS; the few peaks that would pass ceiling are bent
// under it (a soft knee from 70 % of it), which lowers the RMS a little, so it measures again.
void Level(float level, float ceiling, std::vector<float>& samples);

}  // namespace audiotool
