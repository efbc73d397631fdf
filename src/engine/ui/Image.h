// A sprite (or a plain colour) drawn in a widget's rectangle.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutSource.h"
#include "engine/ui/Material.h"
#include "engine/ui/Sprite.h"

namespace engine {

// The workhorse of the interface: backgrounds, buttons, icons, thumbnails, the dimming layer.
// Scene files name the sprite by atlas and sprite name; code sets sprites it got from an
// atlas. An override sprite, when set, is shown instead without forgetting the sprite.
//   simple  the sprite stretched over the rectangle (or fitted, with preserveAspect)
//   sliced  nine slices: corners kept, edges and centre stretched (borders of the sprite)
//   filled  a part of the sprite, fillAmount of it from the fill origin (left or bottom
//           for origin 0, right or top for origin 1)
// Without a sprite it draws its colour. A material named in the scene file changes how the
// sprite is drawn (see Material); each image gets its own.
class Image : public Graphic, public LayoutSource {
public:
    enum class Type { Simple = 0, Sliced = 1, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1 };

    Type type = Type::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    float pixelsPerUnitMultiplier = 1;

    const std::shared_ptr<Sprite>& sprite() const;
    void set_sprite(std::shared_ptr<Sprite> s);
    const std::shared_ptr<Sprite>& overrideSprite() const { return overrideSprite_; }
    void set_overrideSprite(std::shared_ptr<Sprite> s) { overrideSprite_ = std::move(s); }
    // The sprite drawn: the override when set.
    const Sprite* activeSprite() const;
    // The name of the sprite drawn; empty without one.
    std::string spriteName() const;
    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();
    // This image's own material; null when it draws plainly.
    Material* material() const { return material_.get(); }

    float preferredWidth() const override;
    float preferredHeight() const override;

    void Populate(UiDrawList& list, const WidgetState& state) override;
    void Properties(PropertyVisitor& v) override;

private:
    void PopulateSimple(UiDrawList& list, const WidgetState& state, const Sprite* s, Color c) const;
    void PopulateSliced(UiDrawList& list, const WidgetState& state, const Sprite& s, Color c) const;
    void PopulateFilled(UiDrawList& list, const WidgetState& state, const Sprite* s, Color c) const;
    void PopulateReveal(UiDrawList& list, const WidgetState& state, const Sprite& s, Color c) const;
    Rect DrawRect(const Sprite* s) const;

    // Set from a file: resolved on first use, so an atlas registered after the scene was
    // built is still found.
    mutable std::shared_ptr<Sprite> sprite_;
    mutable std::string atlasName_;
    mutable std::string spriteName_;
    mutable bool unresolved_ = false;
    std::shared_ptr<Sprite> overrideSprite_;
    std::unique_ptr<Material> material_;
};

}  // namespace engine
