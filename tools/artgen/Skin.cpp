/*
 * Builds the sprite list once, on the first call, in the order panels, glyphs, icons, and renders
 * an entry into an image of its size.
 */
#include "Skin.h"

namespace artgen {

const std::vector<SkinSprite>& Skin::Sprites() {
    static const std::vector<SkinSprite> sprites = [] {
        std::vector<SkinSprite> out;
        AddPanels(out);
        AddGlyphs(out);
        AddIcons(out);
        return out;
    }();
    return sprites;
}

Image Skin::Draw(const SkinSprite& sprite) {
    Image image(sprite.width, sprite.height);
    Painter painter(image, sprite.unit);
    sprite.draw(painter);
    return image;
}

}  // namespace artgen
