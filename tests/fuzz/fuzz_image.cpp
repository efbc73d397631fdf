// The picture decoder: any bytes give a texture of a sane size or nothing, never a crash.
#include <cstdlib>

#include "FuzzGame.h"
#include "engine/core/Texture.h"
#include "engine/ui/TextureFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::shared_ptr<engine::Texture> texture =
        engine::DecodeTexture(std::string(fuzz::Text(data, size)), "fuzz");
    if (texture && (texture->width() <= 0 || texture->height() <= 0)) std::abort();
    return 0;
}
