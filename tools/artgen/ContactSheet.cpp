/*
 * Draws pictures on one sheet for viewing side by side: a grid of labelled cells with wide
 * pictures stacked below. The adding methods only store copies, and Compose() works out the
 * sheet's size from them before drawing, so it can be called again after more are added. The text
 * and nine-slice helpers work on the images passed to them and use none of the stored pictures.
 */
#include "ContactSheet.h"

#include <stb/stb_easy_font.h>

#include <algorithm>

namespace artgen {

ContactSheet::ContactSheet(int columns, int cellWidth, int cellHeight, Color background)
    : columns_(columns), cellW_(cellWidth), cellH_(cellHeight), background_(background) {}

void ContactSheet::Add(const std::string& label, const Image& picture, Color cellColour) {
    cells_.push_back({label, picture, cellColour});
}

void ContactSheet::AddWide(const Image& picture) { wide_.push_back(picture); }

// The font library turns text into rectangles of four 16-byte vertices, each starting with x and
// y. Vertices 0 and 2 are opposite corners, which is enough to fill one. The text is copied
// because the library takes a pointer to non-const characters.
void ContactSheet::Label(Image& image, int x, int y, const std::string& text, int scale, Color c) {
    std::vector<char> buffer(text.size() * 1200 + 256);
    std::string copy = text;
    const int quads = stb_easy_font_print(0, 0, copy.data(), nullptr, buffer.data(),
                                          static_cast<int>(buffer.size()));
    for (int q = 0; q < quads; ++q) {
        const float* v0 = reinterpret_cast<const float*>(buffer.data() + (q * 4) * 16);
        const float* v2 = reinterpret_cast<const float*>(buffer.data() + (q * 4 + 2) * 16);
        image.FillRect(x + static_cast<int>(v0[0]) * scale, y + static_cast<int>(v0[1]) * scale,
                       x + static_cast<int>(v2[0]) * scale, y + static_cast<int>(v2[1]) * scale, c);
    }
}

// Borders come as left, bottom, right, top, but image rows count from the top, so the vertical
// mapping takes the top border first.
Image ContactSheet::NineSlice(const Image& sprite, const int border[4], int w, int h) {
    const int sw = sprite.width(), sh = sprite.height();
    const int l = border[0], b = border[1], r = border[2], t = border[3];
    // Each target coordinate maps to a source one: borders one to one, the middle stretched.
    auto map = [](int v, int size, int lo, int hi, int target) {
        if (v < lo) return v;
        if (v >= target - hi) return size - (target - v);
        // With a 30 pixel sprite, borders of 10 and a target of 100, pixel 5 reads 5, pixel 95
        // reads 25 and pixel 50 reads 10 + 40 * 10 / 80 = 15. If the borders use up the sprite,
        // the middle counts as one pixel.
        const int middle = std::max(1, size - lo - hi), span = std::max(1, target - lo - hi);
        return lo + (v - lo) * middle / span;
    };
    Image out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.at(x, y) = sprite.at(std::clamp(map(x, sw, l, r, w), 0, sw - 1),
                                     std::clamp(map(y, sh, t, b, h), 0, sh - 1));
    return out;
}

Image ContactSheet::Compose() const {
    // Rounds up so that a part-filled last row gets its space: 5 cells in 2 columns need 3 rows.
    const int rows = (static_cast<int>(cells_.size()) + columns_ - 1) / columns_;
    int height = rows * cellH_ + 8;
    int width = columns_ * cellW_;
    for (const Image& w : wide_) {
        height += w.height() + 8;
        width = std::max(width, w.width());
    }
    Image out(width, height);
    out.FillRect(0, 0, width, height, background_);
    for (size_t i = 0; i < cells_.size(); ++i) {
        const Cell& c = cells_[i];
        const int x = static_cast<int>(i % columns_) * cellW_,
                  y = static_cast<int>(i / columns_) * cellH_;
        out.FillRect(x + 3, y + 3, x + cellW_ - 3, y + cellH_ - 3, c.colour);
        const int px = x + (cellW_ - c.picture.width()) / 2;
        // Centres the picture above the 14 pixels kept for the label, but at least 4 from the top:
        // in a cell 100 high, a picture of 60 starts at 13 and one of 90 at 4.
        const int py = y + std::max(4, (cellH_ - 14 - c.picture.height()) / 2);
        out.Composite(c.picture, px, py);
        Label(out, x + 6, y + cellH_ - 14, c.label, 1, {0.1f, 0.1f, 0.12f, 1});
    }
    // Follows the same sums as the height above, so the last wide picture ends 8 pixels before the
    // bottom.
    int y = rows * cellH_ + 8;
    for (const Image& w : wide_) {
        out.Composite(w, 0, y);
        y += w.height() + 8;
    }
    return out;
}

}  // namespace artgen
