/*
 * Carries the pixel work behind generated pictures, where colour is kept multiplied by alpha from
 * start to finish. Drawing calls change the picture in place and meet in Blend, while the filters
 * leave their source alone and return a new picture. Only ToRgba8 divides the alpha back out and
 * rounds to bytes, so rounding errors do not build up from layer to layer. SavePng writes the
 * result of that conversion.
 */
#include "Image.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace artgen {

namespace {

// One box pass of the given half-width along rows (horizontal) or columns.
void BoxPass(std::vector<Image::Pixel>& px, int w, int h, int half, bool horizontal) {
    if (half <= 0) return;
    const int lines = horizontal ? h : w, length = horizontal ? w : h;
    std::vector<Image::Pixel> line(static_cast<size_t>(length));
    // The divisor stays the full window size at the borders, so edges fade out: with half 1, the
    // first pixel of an opaque row becomes 2/3.
    const float k = 1.0f / static_cast<float>(2 * half + 1);
    for (int l = 0; l < lines; ++l) {
        auto index = [&](int i) {
            return horizontal ? static_cast<size_t>(l) * w + i : static_cast<size_t>(i) * w + l;
        };
        // Results go back into px, but the running sum must later subtract the unblurred values,
        // so the line is copied first.
        for (int i = 0; i < length; ++i) line[static_cast<size_t>(i)] = px[index(i)];
        // A running sum; outside the picture counts as transparent.
        Image::Pixel sum;
        for (int i = 0; i <= std::min(half, length - 1); ++i) {
            const Image::Pixel& p = line[static_cast<size_t>(i)];
            sum.r += p.r, sum.g += p.g, sum.b += p.b, sum.a += p.a;
        }
        for (int i = 0; i < length; ++i) {
            px[index(i)] = {sum.r * k, sum.g * k, sum.b * k, sum.a * k};
            // Slides the window one pixel. With half 2, pixel 5 used 3 to 7, so 8 enters and 3
            // leaves to give pixel 6 its 4 to 8.
            const int in = i + half + 1, out = i - half;
            if (in < length) {
                const Image::Pixel& p = line[static_cast<size_t>(in)];
                sum.r += p.r, sum.g += p.g, sum.b += p.b, sum.a += p.a;
            }
            if (out >= 0) {
                const Image::Pixel& p = line[static_cast<size_t>(out)];
                sum.r -= p.r, sum.g -= p.g, sum.b -= p.b, sum.a -= p.a;
            }
        }
    }
}

unsigned char Byte(float v) {
    // Clamping comes first because layers may overshoot 1; rounding then takes 0.5 to 128.
    return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Image::Image(int width, int height) : Image(width, height, Pixel{}) {}

Image::Image(int width, int height, Pixel fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

void Image::Blend(int x, int y, Pixel p, float coverage) {
    // The clipping here lets Composite place a picture partly outside this one; at() does no range
    // check itself.
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
    Pixel& d = at(x, y);
    // Half-transparent white (0.5 in all four channels) at coverage 0.5 over opaque black gives a
    // = 0.25 and keep = 0.75, so red ends at 0.25 and alpha at 1.
    const float a = p.a * coverage, keep = 1 - a;
    d.r = p.r * coverage + d.r * keep;
    d.g = p.g * coverage + d.g * keep;
    d.b = p.b * coverage + d.b * keep;
    d.a = a + d.a * keep;
}

void Image::Composite(const Image& top, int x, int y, float opacity) {
    for (int ty = 0; ty < top.height(); ++ty)
        for (int tx = 0; tx < top.width(); ++tx) Blend(x + tx, y + ty, top.at(tx, ty), opacity);
}

void Image::FillRect(int x0, int y0, int x1, int y1, Color c) {
    const Pixel p = Premultiplied(c);
    // The right and bottom edges are exclusive, so 0, 0, 2, 2 covers four pixels and a reversed
    // rectangle covers none.
    for (int y = std::max(y0, 0); y < std::min(y1, height_); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, width_); ++x) Blend(x, y, p, 1);
}

Image Image::Blurred(float radius) const {
    Image out = *this;
    // Three box passes of width w approximate a Gaussian of sigma sqrt((w² − 1) / 4).
    const int half = std::max(0, static_cast<int>(std::lround(radius / 2)));
    for (int pass = 0; pass < 3; ++pass) {
        BoxPass(out.pixels_, width_, height_, half, true);
        BoxPass(out.pixels_, width_, height_, half, false);
    }
    return out;
}

Image Image::Silhouette(Color c) const {
    Image out(width_, height_);
    for (size_t i = 0; i < pixels_.size(); ++i) {
        const float a = pixels_[i].a * c.a;
        out.pixels_[i] = {c.r * a, c.g * a, c.b * a, a};
    }
    return out;
}

Image Image::Desaturated(float brightness) const {
    Image out = *this;
    for (Pixel& p : out.pixels_) {
        // The channels already carry the alpha, so the grey comes out premultiplied too and p.a
        // can stay as it is.
        const float grey = (0.299f * p.r + 0.587f * p.g + 0.114f * p.b) * brightness;
        p.r = p.g = p.b = grey;
    }
    return out;
}

Image Image::Tinted(Color c) const {
    Image out = *this;
    // The colour channels take c.a as well, or they would no longer match the lowered alpha.
    for (Pixel& p : out.pixels_) p = {p.r * c.r * c.a, p.g * c.g * c.a, p.b * c.b * c.a, p.a * c.a};
    return out;
}

Image Image::Downsampled(int factor) const {
    // The division drops remainders: a width of 10 with factor 4 gives 2, and the last two columns
    // are not read.
    Image out(width_ / factor, height_ / factor);
    const float k = 1.0f / static_cast<float>(factor * factor);
    for (int y = 0; y < out.height_; ++y)
        for (int x = 0; x < out.width_; ++x) {
            Pixel s;
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx) {
                    const Pixel& p = at(x * factor + dx, y * factor + dy);
                    // Averaging premultiplied values weights each colour by its coverage, so
                    // transparent pixels do not darken the edges.
                    s.r += p.r, s.g += p.g, s.b += p.b, s.a += p.a;
                }
            out.at(x, y) = {s.r * k, s.g * k, s.b * k, s.a * k};
        }
    return out;
}

Image Image::Crop(int x, int y, int w, int h) const {
    // The new picture starts transparent, and whatever part of the crop lies outside the source
    // stays so.
    Image out(w, h);
    for (int cy = 0; cy < h; ++cy)
        for (int cx = 0; cx < w; ++cx)
            if (x + cx >= 0 && y + cy >= 0 && x + cx < width_ && y + cy < height_)
                out.at(cx, cy) = at(x + cx, y + cy);
    return out;
}

std::vector<unsigned char> Image::ToRgba8() const {
    std::vector<unsigned char> out(pixels_.size() * 4);
    for (size_t i = 0; i < pixels_.size(); ++i) {
        const Pixel& p = pixels_[i];
        const float a = std::clamp(p.a, 0.0f, 1.0f);
        // Fully transparent pixels keep no colour: smaller files, and nothing to bleed.
        const float k = a > 1e-4f ? 1 / a : 0;
        // A stored 0.25 with alpha 0.5 is a straight 0.5, written as 128.
        out[i * 4 + 0] = Byte(p.r * k);
        out[i * 4 + 1] = Byte(p.g * k);
        out[i * 4 + 2] = Byte(p.b * k);
        out[i * 4 + 3] = Byte(a);
    }
    return out;
}

bool Image::SavePng(const std::string& path) const {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare file name has no folder to create. With the error code nothing is thrown for a folder
    // that cannot be made, and the write below reports the failure.
    if (!folder.empty()) std::filesystem::create_directories(folder, error);
    const std::vector<unsigned char> rgba = ToRgba8();
    if (!stbi_write_png(path.c_str(), width_, height_, 4, rgba.data(), width_ * 4)) {
        std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace artgen
