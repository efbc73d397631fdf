/*
 * Turns distance functions into pixels and stacks such fills into finished sprites. Fill samples
 * the shape at the pixel centres, converts distance to coverage and blends the brush colour; the
 * style methods are ordered sequences of Fill calls, each lying over the last. Span measures a
 * shape first, so that its gradient runs exactly from its top to its bottom. Callers work in
 * design units, and unit_ is applied only when sampling and measuring.
 */
#include "Painter.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

float Coverage(float d, float softness) {
    if (softness <= 0) return std::clamp(0.5f - d, 0.0f, 1.0f);
    const float t = std::clamp(0.5f - d / (2 * softness), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

Brush Brush::Vertical(Color top, Color bottom, float y0, float y1) {
    Brush b(top);
    b.kind = Kind::Vertical;
    b.to = bottom;
    b.y0 = y0;
    b.y1 = y1;
    return b;
}

Brush Brush::Radial(Color inner, Color outer, Vector2 centre, float radius) {
    Brush b(inner);
    b.kind = Kind::Radial;
    b.to = outer;
    b.centre = centre;
    b.radius = radius;
    return b;
}

Color Brush::At(Vector2 p) const {
    switch (kind) {
        case Kind::Solid:
            return from;
        case Kind::Vertical:
            // The lower limit on the span avoids dividing by zero when Span found no rows and
            // returned 0 for both ends.
            return Color::LerpUnclamped(
                from, to, std::clamp((p.y - y0) / std::max(y1 - y0, 1e-3f), 0.0f, 1.0f));
        case Kind::Radial:
            return Color::LerpUnclamped(from, to,
                                        std::clamp((p - centre).magnitude() / radius, 0.0f, 1.0f));
    }
    return from;
}

void Painter::Fill(const Shape& shape, const Brush& brush, float softness, float opacity) {
    const float soft = softness * unit_;
    for (int y = 0; y < image_.height(); ++y)
        for (int x = 0; x < image_.width(); ++x) {
            const Vector2 p =
                Vector2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f} / unit_;
            // Scaling the distance back to pixels keeps a hard edge one pixel wide at any unit.
            const float d = shape(p) * unit_;
            // Coverage has already reached 0 before this limit, so the early exit saves the brush
            // work without cutting the edge.
            if (d > 1 + 2 * soft) continue;
            const float c = Coverage(d, soft) * opacity;
            if (c <= 0) continue;
            image_.Blend(x, y, Image::Premultiplied(brush.At(p)), c);
        }
}

void Painter::Shadow(const Shape& shape, Vector2 offset, float blur, float alpha) {
    Fill(shape.Moved(offset), Color{0.05f, 0.04f, 0.12f, alpha}, blur);
}

void Painter::Span(const Shape& shape, float& top, float& bottom) const {
    top = static_cast<float>(image_.height());
    bottom = 0;
    for (int y = 0; y < image_.height(); ++y)
        for (int x = 0; x < image_.width(); ++x)
            if (shape(Vector2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f} / unit_) <
                0) {
                // Rows count by their outer edges: rows 10 to 19 at unit 2 give top 5 and bottom
                // 10. One hit settles a row, hence the break.
                top = std::min(top, static_cast<float>(y));
                bottom = std::max(bottom, static_cast<float>(y + 1));
                break;
            }
    // No pixel centre was inside, so the starting values are still reversed.
    if (bottom < top) top = bottom = 0;
    top /= unit_;
    bottom /= unit_;
}

Color Painter::Darker(Color c, float k) {
    // Darker and a little more saturated, as a shadowed edge of the same paint reads.
    const float grey = (c.r + c.g + c.b) / 3;
    // Each channel moves away from the grey before scaling: for (0.8, 0.4, 0.3) the grey is 0.5,
    // and red goes to 0.875 and then, with k = 0.62, to about 0.54.
    auto ch = [&](float v) { return std::clamp((v + (v - grey) * 0.25f) * k, 0.0f, 1.0f); };
    return {ch(c.r), ch(c.g), ch(c.b), c.a};
}

Color Painter::Lighter(Color c, float k) {
    return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
}

void Painter::Glossy(const Shape& shape, Color base, float outline, bool shadow) {
    const Shape rim = shape.Grown(outline);
    if (shadow) Shadow(rim, {0, 2.4f}, 2.2f, 0.32f);
    // The grown copy is filled whole; the body drawn over it leaves only the border showing as an
    // outline.
    Fill(rim, Darker(base));
    float top = 0, bottom = 0;
    Span(shape, top, bottom);
    Fill(shape, Brush::Vertical(Lighter(base, 0.28f), Darker(base, 0.92f), top, bottom));
    // A glossy band along the top edge (what a lowered copy leaves uncovered) and a soft
    // shade along the bottom.
    const float band = std::max(2.4f, (bottom - top) * 0.16f);
    // Pulled in so that the gloss and shade stay clear of the outline.
    const Shape inner = shape.Grown(-1.6f);
    Fill(inner - inner.Moved({0, band}), Color{1, 1, 1, 0.38f}, 0.6f);
    Fill(inner - inner.Moved({0, -band * 0.8f}), Color{0, 0, 0.1f, 0.10f}, 0.8f);
}

void Painter::Detail(const Shape& shape, Color base, float outline) {
    if (outline > 0) Fill(shape.Grown(outline), Darker(base));
    float top = 0, bottom = 0;
    Span(shape, top, bottom);
    Fill(shape, Brush::Vertical(Lighter(base, 0.18f), base, top, bottom));
}

void Painter::Glyph(const Shape& shape, Color tint) {
    Shadow(shape, {0, 2.6f}, 2.0f, 0.38f);
    Fill(shape.Grown(1.0f), Color{0.1f, 0.12f, 0.25f, 0.22f});
    float top = 0, bottom = 0;
    Span(shape, top, bottom);
    // Red drops most and blue least, so the glyph turns slightly cooler towards its foot.
    const Color shade{tint.r * 0.88f, tint.g * 0.91f, tint.b * 0.96f, tint.a};
    Fill(shape, Brush::Vertical(tint, shade, top, bottom));
}

}  // namespace artgen
