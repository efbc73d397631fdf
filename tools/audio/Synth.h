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

// Renders every note with its instrument, adds the echo and brings the peak to the score's
// gain. A looping score is exactly its length long and joins its end to its start without a
// seam (notes ringing past the end sound at the start, as they would on the second time
// round); a score that plays once rings out and ends at the first silence.
Pcm Render(const Score& score);

}  // namespace audiotool
