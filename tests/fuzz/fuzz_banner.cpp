// The banner picture as a server sends it: Base64 text of a PNG file. Any text gives bytes or
// nothing, and any bytes a picture within the banner's size or nothing.
#include <cstdlib>

#include "FuzzGame.h"
#include "engine/core/Texture.h"
#include "engine/net/Base64.h"
#include "engine/ui/BannerPicture.h"
#include "services/GameManagerTool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<std::string> bytes = engine::Base64Decode(fuzz::Text(data, size));
    if (!bytes) return 0;
    if (bytes->size() > size / 4 * 3 + 3) std::abort();
    const std::shared_ptr<engine::Texture> picture =
        engine::DecodeOutsidePicture(*bytes, "Banner", GameManagerTool::kMaxBannerSide);
    if (picture && (picture->width() > GameManagerTool::kMaxBannerSide ||
                    picture->height() > GameManagerTool::kMaxBannerSide))
        std::abort();
    return 0;
}
