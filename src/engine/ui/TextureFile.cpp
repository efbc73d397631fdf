#include "engine/ui/TextureFile.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Texture.h"

namespace engine {

namespace {
// Larger than any atlas page or thumbnail we make; beyond it a file is taken as damaged.
constexpr int kMaxSide = 8192;

uint32_t BigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// The decoder trusts the chunk lengths: an empty image-data chunk makes it copy from nowhere
// and a length past the end of the file makes it reserve that much memory before it finds
// the file short. No picture we make has either, and a file that does is refused.
bool HasBadChunks(const std::string& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t at = 8;  // after the signature
    while (at + 8 <= bytes.size()) {
        const uint32_t length = BigEndian32(p + at);
        if (std::memcmp(p + at + 4, "IDAT", 4) == 0 && length == 0) return true;
        if (std::memcmp(p + at + 4, "IEND", 4) == 0) return false;
        if (length > bytes.size() - at - 8) return true;
        at += size_t{length} + 12;
    }
    return false;
}

// The size of a picture whose file we trust to decode; false (and one line on stderr) for one
// that is damaged or too large.
bool ReadableSize(const std::string& bytes, const std::string& name, int& w, int& h) {
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    int channels = 0;
    if (bytes.size() > static_cast<size_t>(INT32_MAX) || HasBadChunks(bytes) ||
        !stbi_info_from_memory(data, static_cast<int>(bytes.size()), &w, &h, &channels) || w <= 0 ||
        h <= 0 || w > kMaxSide || h > kMaxSide) {
        engine::LogError("picture {}: not a readable PNG of at most {} pixels a side", name.c_str(),
                         kMaxSide);
        return false;
    }
    return true;
}

// RGBA pixels of a picture of that size, or nothing.
std::vector<uint8_t> DecodePixels(const std::string& bytes, const std::string& name, int w, int h) {
    int dw = 0, dh = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                            static_cast<int>(bytes.size()), &dw, &dh, &channels, 4);
    if (!pixels) {
        engine::LogError("picture {}: {}", name.c_str(), stbi_failure_reason());
        return {};
    }
    std::vector<uint8_t> out;
    if (dw == w && dh == h)
        out.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    return out;
}
}  // namespace

std::shared_ptr<Texture> DecodeTexture(const std::string& bytes, const std::string& name) {
    int w = 0, h = 0;
    if (!ReadableSize(bytes, name, w, h)) return nullptr;
    std::vector<uint8_t> pixels = DecodePixels(bytes, name, w, h);
    if (pixels.empty()) return nullptr;
    // Made without a buffer of its own: the decoded pixels become it.
    auto texture = Texture::Deferred(name, w, h, Texture::Format::RGBA8, nullptr);
    texture->pixels() = std::move(pixels);
    return texture;
}

std::shared_ptr<Texture> LoadTextureFile(const std::string& resourcePath) {
    // Resource paths may leave out the extension, as they do for every other asset.
    const bool bare =
        !Resources::ResolveFile(resourcePath) && Resources::ResolveFile(resourcePath + ".png");
    const std::optional<std::string> bytes =
        Resources::LoadBytes(bare ? resourcePath + ".png" : resourcePath);
    if (!bytes) return nullptr;
    int w = 0, h = 0;
    if (!ReadableSize(*bytes, resourcePath, w, h)) return nullptr;
    // Decoded when first drawn or read, and let go again once uploaded: the file gives the
    // pixels back to whoever needs them next (a lost GL context, a texture swept while out of
    // view, a copy of a sprite's rectangle). Pictures nobody shows are never decoded.
    return Texture::Deferred(
        resourcePath, w, h, Texture::Format::RGBA8,
        [path = bare ? resourcePath + ".png" : resourcePath, resourcePath, w, h]() {
            const std::optional<std::string> again = Resources::LoadBytes(path);
            return again ? DecodePixels(*again, resourcePath, w, h) : std::vector<uint8_t>{};
        });
}

}  // namespace engine
