// Pictures out of the game: frames as PNG, for screenshots and the headless driver's `shot`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// One encoder for every way a frame leaves the game: a file on the desktop, bytes for the
// browser's share sheet. Rows run from the top of the picture, four bytes a pixel.
class PngWriter {
public:
    // The PNG bytes of the picture; nullopt for an empty size or a short buffer.
    static std::optional<std::string> Encode(const uint8_t* rgba, size_t size, int width,
                                             int height);
    // Writes it to path (replacing the file); false, with why, when it cannot.
    static bool Write(const std::string& path, const uint8_t* rgba, size_t size, int width,
                      int height, std::string& why);
};

}  // namespace engine
