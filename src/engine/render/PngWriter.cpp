/*
 * Turns raw RGBA pixels into PNG bytes in memory and, for files, saves those bytes in a second
 * step. The picture is encoded before the file is opened, so input that cannot be encoded leaves
 * an existing file untouched.
 */
#include "engine/render/PngWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

// Static: tools that link the engine may bring an encoder of their own.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {

namespace {
void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<size_t>(size));
}
}  // namespace

std::optional<std::string> PngWriter::Encode(const uint8_t* rgba, size_t size, int width,
                                             int height) {
    // Dividing the size avoids a product that could overflow; width is tested first because it is
    // a divisor. A 100 × 50 picture needs 20000 bytes: 19999 / 4 / 100 gives 49, less than 50, and
    // is refused.
    if (!rgba || width <= 0 || height <= 0 ||
        size / 4 / static_cast<size_t>(width) < static_cast<size_t>(height))
        return std::nullopt;
    std::string png;
    if (!stbi_write_png_to_func(Append, &png, width, height, 4, rgba, width * 4))
        return std::nullopt;
    return png;
}

bool PngWriter::Write(const std::string& path, const uint8_t* rgba, size_t size, int width,
                      int height, std::string& why) {
    const std::optional<std::string> png = Encode(rgba, size, width, height);
    if (!png) {
        why = "no picture to encode";
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        why = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(png->data(), 1, png->size(), f) == png->size();
    // Closed even after a failed write, and checked as well, because buffered bytes may only reach
    // the disk here.
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        why = "cannot write " + path + ": " + std::strerror(errno);
        std::remove(path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
