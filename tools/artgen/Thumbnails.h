// The stage thumbnails ("UI Textures/thumb1".."thumb7" and their grey "_gray" twins).
#pragma once

#include "Image.h"

namespace artgen {

// A stage card shows its theme as a small city: a block of that theme's buildings, its
// grandest goal at the back, on the theme's ground under the theme's sky. A locked stage
// shows the same picture desaturated and darkened.
class Thumbnails {
public:
    static constexpr int kSize = 512;

    static Image Render(int stage);
    static Image Gray(const Image& colour);
};

}  // namespace artgen
