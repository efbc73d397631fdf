// A picture being generated: premultiplied RGBA in floats, composited, blurred and saved.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace artgen {

using engine::Color;

// Generated art is built up in layers (shadows, outlines, fills, highlights) and only
// quantised once, when it is written; premultiplied floats make every layer a plain "over"
// and let a blur spread colour and coverage together without dark fringes.
class Image {
public:
    struct Pixel {
        float r = 0, g = 0, b = 0, a = 0;  // premultiplied
    };

    Image() = default;
    Image(int width, int height);
    Image(int width, int height, Pixel fill);

    int width() const { return width_; }
    int height() const { return height_; }
    Pixel& at(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    const Pixel& at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

    static Pixel Premultiplied(Color c) { return {c.r * c.a, c.g * c.a, c.b * c.a, c.a}; }
    // Lays a premultiplied pixel over the one at (x, y), scaled by coverage.
    void Blend(int x, int y, Pixel p, float coverage);
    // Lays another picture over this one with its top-left at (x, y), scaled by opacity.
    void Composite(const Image& top, int x, int y, float opacity = 1);
    void FillRect(int x0, int y0, int x1, int y1, Color c);

    // Gaussian-like blur of the given radius in pixels (three box passes each way).
    Image Blurred(float radius) const;
    // Every pixel's coverage, in one colour.
    Image Silhouette(Color c) const;
    // Grey by luminance, then scaled by brightness; coverage kept.
    Image Desaturated(float brightness) const;
    // Multiplied by a colour, as an interface image tints its sprite.
    Image Tinted(Color c) const;
    Image Downsampled(int factor) const;
    Image Crop(int x, int y, int w, int h) const;

    // Straight (not premultiplied) 8-bit RGBA rows from the top, as PNG files hold them.
    std::vector<unsigned char> ToRgba8() const;
    bool SavePng(const std::string& path) const;

private:
    int width_ = 0, height_ = 0;
    std::vector<Pixel> pixels_;
};

}  // namespace artgen
