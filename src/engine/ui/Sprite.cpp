/*
 * Wraps a rectangle of a shared texture as a sprite and maps points of it to texture coordinates.
 */
#include "engine/ui/Sprite.h"

#include "engine/core/Texture.h"

namespace engine {

Sprite::Sprite(std::string name, std::shared_ptr<Texture> texture, Rect pixels, Border border,
               Vector2 pivot, std::string atlas)
    : name_(std::move(name)),
      atlas_(std::move(atlas)),
      texture_(std::move(texture)),
      rect_(pixels),
      border_(border),
      pivot_(pivot) {}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, std::string name) {
    if (!texture) return nullptr;
    const Rect whole{0, 0, static_cast<float>(texture->width()),
                     static_cast<float>(texture->height())};
    // Name and size are read before the pointer is moved from.
    if (name.empty()) name = texture->name();
    return std::make_shared<Sprite>(std::move(name), std::move(texture), whole);
}

// Fractions count up from the bottom but rows count down, hence 1 - f.y: with y 10 and height 20
// on a 100-pixel-high texture, f.y = 1 gives v = 0.1.
Vector2 Sprite::UvAt(Vector2 f) const {
    const float w = texture_ && texture_->width() > 0 ? static_cast<float>(texture_->width()) : 1;
    const float h = texture_ && texture_->height() > 0 ? static_cast<float>(texture_->height()) : 1;
    return {(rect_.x + f.x * rect_.width) / w, (rect_.y + (1 - f.y) * rect_.height) / h};
}

}  // namespace engine
