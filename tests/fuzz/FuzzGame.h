// What the fuzzers that need a running game share: one headless game booted once per
// process on a fresh data folder, and a driver over it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/driver/Driver.h"

namespace fuzz {

// Boots the game the first time (the title scene open, one frame run); later calls return the
// same driver. The data folder is a temporary one, removed at exit.
engine::Driver& Game();

// The fuzzer's bytes as text.
inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A file of that name in the scratch folder holding the bytes, for parsers that read only
// files; rewritten on every call.
const std::string& WriteScratchFile(std::string_view bytes, std::string_view name = "input");
// The temporary folder the scratch files are in.
const std::string& ScratchDir();

}  // namespace fuzz
