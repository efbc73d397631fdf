// A picture for an image widget: a rectangle of a texture, with nine-slice borders.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Texture;

// Borders of a sliced sprite, in pixels.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool operator==(const SpriteBorder&) const = default;
};

// Interface art comes in atlases (many sprites on one texture, found by name) and as whole
// textures (stage thumbnails, a captured screenshot); both are sprites, so an image shows
// either. The pixel rectangle is measured from the top-left of the texture, the way the
// texture's rows are stored; texture coordinates follow the same rows (v = 0 is the first
// row, the top of the picture), which is how the renderer uploads them. Borders (left,
// bottom, right, top, in pixels) are the parts a sliced image keeps unstretched.
class Sprite {
public:
    using Border = SpriteBorder;

    Sprite(std::string name, std::shared_ptr<Texture> texture, Rect pixels, Border border = {},
           Vector2 pivot = {0.5f, 0.5f}, std::string atlas = "");
    // A sprite showing the whole texture.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture,
                                               std::string name = "");

    const std::string& name() const { return name_; }
    // The resource path of the atlas it came from; empty for a wrapped texture.
    const std::string& atlas() const { return atlas_; }
    const Texture* texture() const { return texture_.get(); }
    const std::shared_ptr<Texture>& sharedTexture() const { return texture_; }
    Rect rect() const { return rect_; }
    Border border() const { return border_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 size() const { return {rect_.width, rect_.height}; }
    bool hasBorder() const {
        return border_.left > 0 || border_.bottom > 0 || border_.right > 0 || border_.top > 0;
    }

    // Texture coordinates of a point of the sprite given as fractions (0, 0 bottom-left to
    // 1, 1 top-right).
    Vector2 UvAt(Vector2 fraction) const;

private:
    std::string name_;
    std::string atlas_;
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    Border border_;
    Vector2 pivot_;
};

}  // namespace engine
