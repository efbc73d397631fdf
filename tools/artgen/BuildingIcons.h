// The icon of every building ("BIcon_<stage>_<value>"), rendered from its model.
#pragma once

#include <string>

#include "Image.h"

namespace artgen {

// Missions, the gallery, the victory screen and the deliveries show a building as a
// picture; rendering it from the very model the board builds keeps the two the same.
// Each icon fills its square (a hut as large as a tower, so both read at phone size) and
// stands on a soft shadow, on a transparent background.
class BuildingIcons {
public:
    static constexpr int kSize = 128;

    // Stage 0..6, value 2..65536.
    static Image Render(int stage, int value);
    // "BIcon_" with the stage counted from 1: BIcon_3_1024 is stage 2's 1024.
    static std::string Name(int stage, int value);
};

}  // namespace artgen
