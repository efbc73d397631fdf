/*
 * Turns a sprite, or a plain colour without one, into quads in the frame's draw list. Populate
 * picks one of four builders from the material, the type and the sprite, and each places its quads
 * through ScreenMatrix. A sprite named in a scene may be no more than a pair of names until
 * sprite() looks it up, and Properties keeps those names and the loaded sprite in step.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/WidgetVisit.h"

namespace engine {

TILERISE_COMPONENT(Image);

// The lookup happens inside a const getter, which is why the fields it fills are mutable. An empty
// name settles on null and ends the search.
const std::shared_ptr<Sprite>& Image::sprite() const {
    if (unresolved_) {
        sprite_ = spriteName_.empty() ? nullptr : SpriteAtlas::LoadSprite(atlasName_, spriteName_);
        // An atlas the generator has not registered yet is looked for again next time.
        unresolved_ = !spriteName_.empty() && !sprite_;
    }
    return sprite_;
}

// Clearing unresolved_ keeps a name still waiting from a scene file from replacing the sprite
// given here. A null sprite empties both names too, or Properties would go on writing the old
// ones.
void Image::set_sprite(std::shared_ptr<Sprite> s) {
    sprite_ = std::move(s);
    unresolved_ = false;
    atlasName_ = sprite_ ? sprite_->atlas() : std::string();
    spriteName_ = sprite_ ? sprite_->name() : std::string();
}

const Sprite* Image::activeSprite() const {
    return overrideSprite_ ? overrideSprite_.get() : sprite().get();
}

std::string Image::spriteName() const {
    const Sprite* s = activeSprite();
    return s ? s->name() : std::string();
}

void Image::SetNativeSize() {
    const Sprite* s = activeSprite();
    RectTransform* rt = rectTransform();
    if (!s || !rt || pixelsPerUnitMultiplier <= 0) return;
    // With both anchors at one point, sizeDelta alone is the rectangle's size; between spread
    // anchors it would be added to the stretch across the parent.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = s->size() / pixelsPerUnitMultiplier;
}

// Without a sprite the answer is 0, a real opinion to a layout, not the negative "no opinion". A
// sliced image asks only for its borders, since its middle can stretch from nothing: borders of 20
// and 20 with a multiplier of 2 ask for 20.
float Image::preferredWidth() const {
    const Sprite* s = activeSprite();
    if (!s || pixelsPerUnitMultiplier <= 0) return 0;
    if (type == Type::Sliced)
        return (s->border().left + s->border().right) / pixelsPerUnitMultiplier;
    return s->size().x / pixelsPerUnitMultiplier;
}

float Image::preferredHeight() const {
    const Sprite* s = activeSprite();
    if (!s || pixelsPerUnitMultiplier <= 0) return 0;
    if (type == Type::Sliced)
        return (s->border().bottom + s->border().top) / pixelsPerUnitMultiplier;
    return s->size().y / pixelsPerUnitMultiplier;
}

// The rectangle drawn: the widget's, or with preserveAspect the largest part of it with the
// sprite's proportions, placed by the pivot.
Rect Image::DrawRect(const Sprite* s) const {
    Rect r = rectTransform() ? rectTransform()->rect() : Rect{};
    if (!preserveAspect || !s || s->size().x <= 0 || s->size().y <= 0 || r.width <= 0 ||
        r.height <= 0)
        return r;
    const Vector2 pivot = rectTransform()->pivot;
    const float spriteRatio = s->size().x / s->size().y;
    // A 200 x 100 sprite in a 100 x 100 rectangle has ratio 2 against 1, so the width stays and
    // the height becomes 50; a pivot.y of 0.5 then lifts the bottom by 25.
    if (spriteRatio > r.width / r.height) {
        const float h = r.width / spriteRatio;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        const float w = r.height * spriteRatio;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

void Image::Populate(UiDrawList& list, const WidgetState& state) {
    if (!rectTransform()) return;
    const Sprite* s = activeSprite();
    const Color c = DrawColor(state.alpha);
    // The reveal material outranks the type, but needs a sprite. A sliced image without borders
    // falls through to the simple quad, while a filled one also works as a plain colour.
    if (s && material_ && material_->shader() == Material::kReveal)
        PopulateReveal(list, state, *s, c);
    else if (type == Type::Sliced && s && s->hasBorder())
        PopulateSliced(list, state, *s, c);
    else if (type == Type::Filled)
        PopulateFilled(list, state, s, c);
    else
        PopulateSimple(list, state, s, c);
}

void Image::PopulateSimple(UiDrawList& list, const WidgetState& state, const Sprite* s,
                           Color c) const {
    const Vector2 bl = s ? s->UvAt({0, 0}) : Vector2{0, 1};
    const Vector2 tr = s ? s->UvAt({1, 1}) : Vector2{1, 0};
    AddLocalRect(list, state, ScreenMatrix(), DrawRect(s), bl, tr, c, s ? s->texture() : nullptr);
}

void Image::PopulateSliced(UiDrawList& list, const WidgetState& state, const Sprite& s,
                           Color c) const {
    const Rect r = rectTransform()->rect();
    const Sprite::Border px = s.border();
    const float k = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1;
    // Ordered left, bottom, right, top, so that b[axis] and b[axis + 2] are opposite sides of the
    // same axis.
    float b[4] = {px.left / k, px.bottom / k, px.right / k, px.top / k};
    // A rectangle smaller than its borders shrinks them in proportion.
    const float size[2] = {r.width, r.height};
    for (int axis = 0; axis < 2; ++axis) {
        const float combined = b[axis] + b[axis + 2];
        if (combined > 0 && size[axis] < combined) {
            // Borders of 30 and 10 on a width of 20 get ratio 0.5 and become 15 and 5, leaving the
            // middle column no width instead of letting the corners overlap.
            const float ratio = size[axis] / combined;
            b[axis] *= ratio;
            b[axis + 2] *= ratio;
        }
    }
    const float xs[4] = {r.x, r.x + b[0], r.x + r.width - b[2], r.x + r.width};
    const float ys[4] = {r.y, r.y + b[1], r.y + r.height - b[3], r.y + r.height};
    const Vector2 sz = s.size();
    // Texture fractions come from the unscaled borders, so each cell shows the same part of the
    // sprite however much its borders were scaled or shrunk on screen.
    const float fx[4] = {0, px.left / sz.x, 1 - px.right / sz.x, 1};
    const float fy[4] = {0, px.bottom / sz.y, 1 - px.top / sz.y, 1};
    const Matrix4x4 m = ScreenMatrix();
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) {
            if (x == 1 && y == 1 && !fillCenter) continue;
            const Rect cell{xs[x], ys[y], xs[x + 1] - xs[x], ys[y + 1] - ys[y]};
            AddLocalRect(list, state, m, cell, s.UvAt({fx[x], fy[y]}),
                         s.UvAt({fx[x + 1], fy[y + 1]}), c, s.texture());
        }
}

void Image::PopulateFilled(UiDrawList& list, const WidgetState& state, const Sprite* s,
                           Color c) const {
    // The rectangle and the texture range are cut by the same fraction, so the picture is cropped,
    // not squeezed. A width of 200 filled to 0.25 from origin 1 moves x by 150, starts the texture
    // at 0.75 and draws 50 wide.
    const float f = Mathf::Clamp01(fillAmount);
    if (f <= 0) return;
    Rect r = DrawRect(s);
    Vector2 from{0, 0}, to{1, 1};
    if (fillMethod == FillMethod::Horizontal) {
        const float w = r.width * f;
        if (fillOrigin == 1) {
            r.x += r.width - w;
            from.x = 1 - f;
        } else {
            to.x = f;
        }
        r.width = w;
    } else {
        const float h = r.height * f;
        if (fillOrigin == 1) {
            r.y += r.height - h;
            from.y = 1 - f;
        } else {
            to.y = f;
        }
        r.height = h;
    }
    const Vector2 bl = s ? s->UvAt(from) : Vector2{from.x, 1 - from.y};
    const Vector2 tr = s ? s->UvAt(to) : Vector2{to.x, 1 - to.y};
    AddLocalRect(list, state, ScreenMatrix(), r, bl, tr, c, s ? s->texture() : nullptr);
}

// The revealed part of the sprite from the bottom up, the locked picture above it, and a
// thin light seam where they meet.
void Image::PopulateReveal(UiDrawList& list, const WidgetState& state, const Sprite& s,
                           Color c) const {
    const float p = Mathf::Clamp01(material_->GetFloat("_Progress"));
    const Rect r = DrawRect(&s);
    const Matrix4x4 m = ScreenMatrix();
    // At progress 0.25 a height of 200 splits at 50: the sprite fills the lower 50 and the locked
    // picture the upper 150, its texture also starting at 0.25 so that the two pictures meet at
    // the same height.
    const float split = r.height * p;
    if (p > 0)
        AddLocalRect(list, state, m, {r.x, r.y, r.width, split}, s.UvAt({0, 0}), s.UvAt({1, p}), c,
                     s.texture());
    if (p < 1) {
        const Sprite* locked = material_->GetTexture("_LockedTex");
        // Without a locked picture the sprite itself stands in, in shadow.
        const Color shade = locked ? c : Color{c.r * 0.35f, c.g * 0.37f, c.b * 0.45f, c.a};
        const Sprite& l = locked ? *locked : s;
        AddLocalRect(list, state, m, {r.x, r.y + split, r.width, r.height - split}, l.UvAt({0, p}),
                     l.UvAt({1, 1}), shade, l.texture());
    }
    if (p > 0 && p < 1) {
        // The seam is 2% of the height, capped at 6 from a height of 300 up. It is centred on the
        // split and added after both parts so that it lies over their join.
        const float seam = std::min(6.0f, r.height * 0.02f);
        AddLocalRect(list, state, m, {r.x, r.y + split - seam / 2, r.width, seam}, {0, 1}, {1, 0},
                     {1, 1, 0.92f, 0.85f * c.a}, nullptr);
    }
}

void Image::Properties(PropertyVisitor& v) {
    Graphic::Properties(v);
    // Written out, the names are those of the sprite shown, wherever it came from.
    if (!unresolved_ && sprite_) {
        atlasName_ = sprite_->atlas();
        spriteName_ = sprite_->name();
    }
    // Comparing the names before and after tells whether the visitor brought new ones. Unchanged
    // names keep the loaded sprite; a change drops it and leaves the lookup to the next sprite()
    // call.
    const std::string atlasBefore = atlasName_, spriteBefore = spriteName_;
    v("atlas", atlasName_);
    v("sprite", spriteName_);
    if (atlasName_ != atlasBefore || spriteName_ != spriteBefore) {
        sprite_.reset();
        unresolved_ = true;
    }
    // "type" names the component in scene files, so the image's own type needs another key.
    v("imageType", type);
    v("preserveAspect", preserveAspect);
    v("fillCenter", fillCenter);
    v("fillMethod", fillMethod);
    v("fillOrigin", fillOrigin);
    v("fillAmount", fillAmount);
    v("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
    // The visitor works on a copy of the shader name, and the material is rebuilt only when that
    // name differs, so visiting with the same name keeps the values already set on it.
    std::string shader = material_ ? material_->shader() : std::string();
    v("material", shader);
    if (shader.empty())
        material_.reset();
    else if (!material_ || material_->shader() != shader)
        material_ = std::make_unique<Material>(shader);
}

}  // namespace engine
