/*
 * Keeps a picture's pixels in a buffer that can be dropped and made again on demand. While
 * released_ is set, the const pixels() refills the buffer through reload_. The writable pixels()
 * also cuts the tie to reload_, after which ReleasePixels has nothing to fall back on and keeps
 * the buffer. Resize takes the writable path for the same reason.
 */
#include "engine/core/Texture.h"

#include <algorithm>
#include <utility>

namespace engine {

static uint64_t gNextTextureId = 1;

static size_t Channels(Texture::Format f) { return f == Texture::Format::RGBA8 ? 4 : 1; }

Texture::Texture(std::string name, int width, int height, Format format)
    : name_(std::move(name)),
      width_(width),
      height_(height),
      format_(format),
      id_(gNextTextureId++),
      pixels_(static_cast<size_t>(width) * static_cast<size_t>(height) * Channels(format), 0) {}

std::shared_ptr<Texture> Texture::Deferred(std::string name, int width, int height, Format format,
                                           Reload reload) {
    // Built as 0 by 0 so that no buffer is allocated; the real size is set afterwards, and
    // released_ makes the first read call reload.
    auto texture = std::make_shared<Texture>(std::move(name), 0, 0, format);
    texture->width_ = width;
    texture->height_ = height;
    texture->reload_ = std::move(reload);
    texture->released_ = true;
    return texture;
}

std::vector<uint8_t>& Texture::pixels() {
    // Fetches dropped pixels before reload_ is cleared, so a writer who changes only a part keeps
    // the rest.
    std::as_const(*this).pixels();
    reload_ = nullptr;
    released_ = false;  // even if the file failed: what the writer puts here is the picture
    return pixels_;
}

const std::vector<uint8_t>& Texture::pixels() const {
    if (released_) {
        // On a wrong size the buffer stays as it was and released_ stays set, so the next read
        // tries again. A 4 by 2 RGBA8 picture must come back as 32 bytes.
        std::vector<uint8_t> again = reload_ ? reload_() : std::vector<uint8_t>{};
        // A file that changed size meanwhile is not this picture any more.
        if (again.size() ==
            static_cast<size_t>(width_) * static_cast<size_t>(height_) * Channels(format_)) {
            pixels_ = std::move(again);
            released_ = false;
        }
    }
    return pixels_;
}

bool Texture::ReleasePixels() const {
    if (!reload_ || released_) return released_;
    std::vector<uint8_t>().swap(pixels_);  // clear() would keep the memory
    released_ = true;
    return true;
}

void Texture::Resize(int width, int height) {
    pixels();  // the kept rows must be here, and the result is no longer the file's
    size_t ch = Channels(format_);
    std::vector<uint8_t> next(static_cast<size_t>(width) * static_cast<size_t>(height) * ch, 0);
    int rows = std::min(height, height_);
    // Going from 4 by 4 to 6 by 2 in RGBA8 copies 2 rows of 16 bytes; the last 8 bytes of each new
    // 24-byte row stay zero.
    size_t rowBytes = static_cast<size_t>(std::min(width, width_)) * ch;
    for (int y = 0; y < rows; ++y)
        std::copy_n(pixels_.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) *
                                                                  static_cast<size_t>(width_) * ch),
                    rowBytes,
                    next.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) *
                                                               static_cast<size_t>(width) * ch));
    width_ = width;
    height_ = height;
    pixels_ = std::move(next);
    MarkDirty();
}

}  // namespace engine
