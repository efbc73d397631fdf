#include "engine/platform/ScreenFit.h"

#include <algorithm>

namespace engine {

namespace {

// The band of shapes, width : height. Whole numbers keep the limits exact: 9:16 and
// 18:39 (9:19.5).
constexpr long kWideW = 9, kWideH = 16;
constexpr long kTallW = 18, kTallH = 39;

}  // namespace

ScreenFit ScreenFit::For(int windowWidth, int windowHeight) {
    ScreenFit fit;
    const long w = std::max(windowWidth, 1), h = std::max(windowHeight, 1);
    long width = w, height = h;
    // A wide window's screen is rounded up to a whole pixel: a screen a hair narrower than
    // 9:16 would read as a taller phone, and the board's camera fit jumps right there. A
    // tall window's is rounded down, which keeps it within the band.
    if (w * kWideH > h * kWideW)
        width = std::max(1L, (h * kWideW + kWideH - 1) / kWideH);
    else if (w * kTallH < h * kTallW)
        height = std::max(1L, w * kTallH / kTallW);
    fit.windowWidth = static_cast<int>(w);
    fit.windowHeight = static_cast<int>(h);
    fit.width = static_cast<int>(width);
    fit.height = static_cast<int>(height);
    fit.x = static_cast<int>((w - width) / 2);
    fit.y = static_cast<int>((h - height) / 2);
    return fit;
}

Vector2 ScreenFit::ToScreen(Vector2 windowPixel) const {
    return {windowPixel.x - static_cast<float>(x), windowPixel.y - static_cast<float>(y)};
}

bool ScreenFit::Contains(Vector2 windowPixel) const {
    const Rect screen{static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                      static_cast<float>(height)};
    return screen.Contains(windowPixel);
}

}  // namespace engine
