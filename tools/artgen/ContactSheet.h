// A labelled grid of generated pictures, for looking at the art outside the game.
#pragma once

#include <string>
#include <vector>

#include "Image.h"

namespace artgen {

// Judging a skin needs its pieces side by side at their real size, on the backgrounds
// they will sit on, and in use: sliced panels and buttons stretched as screens stretch
// them, glyphs on their buttons.
class ContactSheet {
public:
    ContactSheet(int columns, int cellWidth, int cellHeight, Color background);

    void Add(const std::string& label, const Image& picture, Color cellColour);
    // Extra pictures under the grid (a mock screen), one per row.
    void AddWide(const Image& picture);
    Image Compose() const;

    // Text in a small bitmap font, `scale` pixels per font pixel, top-left at (x, y).
    static void Label(Image& image, int x, int y, const std::string& text, int scale, Color c);
    // A sliced sprite stretched to w × h with its borders (left, bottom, right, top) kept.
    static Image NineSlice(const Image& sprite, const int border[4], int w, int h);

private:
    struct Cell {
        std::string label;
        Image picture;
        Color colour;
    };
    int columns_, cellW_, cellH_;
    Color background_;
    std::vector<Cell> cells_;
    std::vector<Image> wide_;
};

}  // namespace artgen
