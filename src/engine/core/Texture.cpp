#include "engine/core/Texture.h"

#include <algorithm>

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

void Texture::Resize(int width, int height) {
    size_t ch = Channels(format_);
    std::vector<uint8_t> next(static_cast<size_t>(width) * static_cast<size_t>(height) * ch, 0);
    int rows = std::min(height, height_);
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
