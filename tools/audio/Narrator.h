// Spoken names of the goal buildings, made with espeak-ng.
#pragma once

#include <string>

#include "Synth.h"

namespace audiotool {

// The English text of a message id in a message file (id<TAB>text rows, "|" and "[n]" read
// as spaces); empty when the id is missing.
std::string LookUpText(const std::string& tsvFile, const std::string& id);

// Speaks text with espeak-ng (started directly, never through a shell) and returns the
// recording trimmed of its silent ends and brought to a common peak.
bool Speak(const std::string& espeak, const std::string& text, const std::string& scratchWav,
           Pcm& out, std::string& error);

}  // namespace audiotool
