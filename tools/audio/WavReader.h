// The 16-bit PCM WAV files that espeak-ng writes.
#pragma once

#include <string>

#include "Synth.h"

namespace audiotool {

// Reads a RIFF WAV of 16-bit PCM, mono or stereo, into pcm; false with a reason otherwise.
bool ReadWav(const std::string& file, Pcm& pcm, std::string& error);

}  // namespace audiotool
