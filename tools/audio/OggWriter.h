// Ogg Vorbis files from PCM.
#pragma once

#include <string>

#include "Synth.h"

namespace audiotool {

// Encodes pcm at a Vorbis quality (-0.1 … 1) into file. The stream's serial number comes
// from the file's name, so the same input always gives the same bytes.
bool WriteOgg(const Pcm& pcm, float quality, const std::string& file, std::string& error);

}  // namespace audiotool
