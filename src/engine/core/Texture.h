// A picture in memory (RGBA8, or one alpha channel for glyph atlases) that the renderer
// uploads when its version changes. Atlases, generated art and captured frames are textures.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture {
public:
    enum class Format { RGBA8, R8 };

    Texture(std::string name, int width, int height, Format format = Format::RGBA8);

    using Reload = std::function<std::vector<uint8_t>()>;
    // A picture of known size whose pixels are made by reload on first read, and may be let
    // go again once the renderer holds its own copy.
    static std::shared_ptr<Texture> Deferred(std::string name, int width, int height, Format format,
                                             Reload reload);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    Format format() const { return format_; }
    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }
    bool linearFilter = true;

    // Whoever may write the pixels owns them from then on: they are no longer the file's.
    std::vector<uint8_t>& pixels();
    // Pixels let go by ReleasePixels are read again here, on first need; empty if that fails.
    const std::vector<uint8_t>& pixels() const;

    // A picture read from a file need not stay in memory once the renderer holds its own
    // copy: reload gives the same pixels again (empty when it cannot).
    void SetReload(Reload reload) { reload_ = std::move(reload); }
    bool reloadable() const { return static_cast<bool>(reload_); }
    bool pixelsHeld() const { return !released_; }
    // Frees the pixels when they can be had again; a cache drop, so allowed on a const one.
    bool ReleasePixels() const;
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
    mutable std::vector<uint8_t> pixels_;
    mutable bool released_ = false;
    Reload reload_;
};

}  // namespace engine
