// Packs sprites onto one texture and writes it as the game's atlas files (PNG + JSON).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "Image.h"

namespace artgen {

// The interface loads an atlas as a PNG with a JSON description beside it:
//   {"texture": "<stem>.png", "sprites": [{"name", "rect": [x, y, w, h],
//    "border": [left, bottom, right, top], "pivot": [0.5, 0.5]}]}
// with rectangles in pixels from the texture's top-left. Sprites are packed in shelves,
// tallest first, each with its edge pixels repeated into the gap around it, so that a
// filtered or stretched sprite never samples its neighbour.
class AtlasBuilder {
public:
    struct Placed {
        std::string name;
        int x = 0, y = 0, width = 0, height = 0;
        std::array<int, 4> border{};
    };

    explicit AtlasBuilder(int width) : width_(width) {}
    void Add(std::string name, Image image, std::array<int, 4> border = {});
    // Packs what was added; false when a sprite is wider than the texture.
    bool Pack();
    const Image& texture() const { return texture_; }
    const std::vector<Placed>& placed() const { return placed_; }
    // Writes <folder>/<stem>.png and <folder>/<stem>.json.
    bool Write(const std::string& folder, const std::string& stem) const;

private:
    static constexpr int kGap = 2;

    struct Entry {
        std::string name;
        Image image;
        std::array<int, 4> border;
    };
    int width_;
    std::vector<Entry> entries_;
    std::vector<Placed> placed_;
    Image texture_;
};

}  // namespace artgen
