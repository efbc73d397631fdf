/*
 * Reads a picture's dimensions from its header and passes the bytes on to the full decoder only
 * when both sides are within the limit.
 */
#include "engine/ui/BannerPicture.h"

#include <stb/stb_image.h>

#include <climits>

#include "engine/core/Log.h"
#include "engine/core/Texture.h"
#include "engine/ui/TextureFile.h"

namespace engine {

std::shared_ptr<Texture> DecodeOutsidePicture(const std::string& bytes, const std::string& name,
                                              int maxSide) {
    int w = 0, h = 0, channels = 0;
    // The order matters: the size must be known to fit an int before the cast, and w and h mean
    // something only once the header was read.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX) ||
        !stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                               static_cast<int>(bytes.size()), &w, &h, &channels) ||
        w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
        LogError("picture {}: not a PNG of at most {} pixels a side", name.c_str(), maxSide);
        return nullptr;
    }
    return DecodeTexture(bytes, name);
}

}  // namespace engine
