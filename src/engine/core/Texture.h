// A picture in memory (RGBA8, or one alpha channel for glyph atlases) that the renderer
// uploads when its version changes. Atlases, generated art and captured frames are textures.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture {
public:
    enum class Format { RGBA8, R8 };

    Texture(std::string name, int width, int height, Format format = Format::RGBA8);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    Format format() const { return format_; }
    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }
    bool linearFilter = true;

    std::vector<uint8_t>& pixels() { return pixels_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Call after changing pixels, so the renderer uploads them again.
    void MarkDirty() { ++version_; }
    // Changes the size, keeping the pixels that still fit (rows from the top of the buffer).
    void Resize(int width, int height);

private:
    std::string name_;
    int width_, height_;
    Format format_;
    uint64_t id_;
    uint64_t version_ = 1;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
