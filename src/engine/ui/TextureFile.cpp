#include "engine/ui/TextureFile.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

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
}  // namespace

std::shared_ptr<Texture> DecodeTexture(const std::string& bytes, const std::string& name) {
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (bytes.size() > static_cast<size_t>(INT32_MAX) || HasBadChunks(bytes) ||
        !stbi_info_from_memory(data, size, &w, &h, &channels) || w <= 0 || h <= 0 || w > kMaxSide ||
        h > kMaxSide) {
        engine::LogError("picture {}: not a readable PNG of at most {} pixels a side", name.c_str(),
                         kMaxSide);
        return nullptr;
    }
    stbi_uc* pixels = stbi_load_from_memory(data, size, &w, &h, &channels, 4);
    if (!pixels) {
        engine::LogError("picture {}: {}", name.c_str(), stbi_failure_reason());
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(name, w, h, Texture::Format::RGBA8);
    std::memcpy(texture->pixels().data(), pixels,
                static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    return texture;
}

std::shared_ptr<Texture> LoadTextureFile(const std::string& resourcePath) {
    // Resource paths may leave out the extension, as they do for every other asset.
    const bool bare =
        !Resources::ResolveFile(resourcePath) && Resources::ResolveFile(resourcePath + ".png");
    const std::optional<std::string> bytes =
        Resources::LoadBytes(bare ? resourcePath + ".png" : resourcePath);
    if (!bytes) return nullptr;
    return DecodeTexture(*bytes, resourcePath);
}

}  // namespace engine
