// Fills shapes into a picture, and the house style every interface sprite is drawn in.
#pragma once

#include "Image.h"
#include "Shape.h"

namespace artgen {

// What a shape is filled with: one colour, a vertical gradient or a radial one.
struct Brush {
    enum class Kind { Solid, Vertical, Radial };
    Kind kind = Kind::Solid;
    Color from, to;        // top / inner colour, bottom / outer colour
    float y0 = 0, y1 = 1;  // the vertical gradient's span
    Vector2 centre;        // the radial gradient's centre and radius
    float radius = 1;

    // Not explicit: wherever a brush is asked for, a plain colour will do.
    Brush(Color c = Color::white()) : from(c), to(c) {}
    static Brush Vertical(Color top, Color bottom, float y0, float y1);
    static Brush Radial(Color inner, Color outer, Vector2 centre, float radius);
    Color At(Vector2 p) const;
};

// One look for the whole interface, so that a sprite drawn tomorrow sits beside today's:
// coloured pieces have a soft drop shadow, a darker outline of their own hue, a gradient
// that is lighter at the top and a glossy band along the top edge; white glyphs (icons
// that sit on coloured buttons) have a soft shadow and a faint rim so that they read on
// light buttons too.
//
// Shapes, brushes and sizes are given in design units; `unit` is how many pixels one of
// them is, so an icon drawn on a 100 × 100 design fills a sprite of any size.
class Painter {
public:
    explicit Painter(Image& image, float unit = 1) : image_(image), unit_(unit) {}

    Image& image() { return image_; }
    float unit() const { return unit_; }

    // The shape filled with the brush; softness widens the edge into a blur of that many
    // units (0: a one-pixel anti-aliased edge). opacity scales the brush's alpha.
    void Fill(const Shape& shape, const Brush& brush, float softness = 0, float opacity = 1);
    void Shadow(const Shape& shape, Vector2 offset, float blur, float alpha);

    // A coloured piece in the house style, with an outline that wide.
    void Glossy(const Shape& shape, Color base, float outline = 3.2f, bool shadow = true);
    // A flat coloured detail on a piece (no shadow or gloss), with a thin darker rim.
    void Detail(const Shape& shape, Color base, float outline = 2.0f);
    // A white glyph with its shadow, for icons that sit on coloured buttons.
    void Glyph(const Shape& shape, Color tint = Color::white());

    // Colours of the style.
    static Color Darker(Color c, float k = 0.62f);
    static Color Lighter(Color c, float k = 0.35f);
    static Color Rgb(int r, int g, int b, float a = 1) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a};
    }

private:
    // The rows the shape covers, in units, so that a gradient can follow it.
    void Span(const Shape& shape, float& top, float& bottom) const;

    Image& image_;
    float unit_;
};

}  // namespace artgen
