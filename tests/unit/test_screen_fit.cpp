// The portrait game in windows of every shape: where its screen lies, and where a window
// pixel lands on it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/ScreenFit.h"

using engine::ScreenFit;
using engine::Vector2;

namespace {

struct FitCase {
    int windowW, windowH;
    int x, y, width, height;
};

TEST(ScreenFit, TheGameTakesThePortraitPartOfTheWindow) {
    const FitCase cases[] = {
        {1080, 1920, 0, 0, 1080, 1920},   // 9:16: the whole window
        {1080, 2340, 0, 0, 1080, 2340},   // 9:19.5: still the whole window
        {1080, 2160, 0, 0, 1080, 2160},   // 9:18, between the two
        {1920, 1080, 656, 0, 608, 1080},  // landscape: 9:16 of the height, centred
        {800, 1200, 62, 0, 675, 1200},    // 2:3 is wider than 9:16
        {1000, 1000, 218, 0, 563, 1000},  // square
        {1080, 2520, 0, 90, 1080, 2340},  // 9:21 is taller than 9:19.5: bands above and below
        {540, 960, 0, 0, 540, 960},      {0, 0, 0, 0, 1, 1},  // a minimised window is one pixel
        {5000, 1, 2499, 0, 1, 1},  // too flat for even one column of its own
        {1, 5000, 0, 2499, 1, 2},  // a sliver
        {-20, 300, 0, 149, 1, 2},  // a nonsense width reads as one pixel
    };
    for (const FitCase& c : cases) {
        const ScreenFit fit = ScreenFit::For(c.windowW, c.windowH);
        EXPECT_EQ(fit.x, c.x) << c.windowW << "x" << c.windowH;
        EXPECT_EQ(fit.y, c.y) << c.windowW << "x" << c.windowH;
        EXPECT_EQ(fit.width, c.width) << c.windowW << "x" << c.windowH;
        EXPECT_EQ(fit.height, c.height) << c.windowW << "x" << c.windowH;
    }
}

// Every window from phone size to a wide desktop: the screen stays inside the window, keeps
// a portrait shape from 9:19.5 to 9:16 (but for the rounding of one pixel, never to the
// narrow side of 9:16 in a wide window), uses the whole width or the whole height, and sits
// in the middle.
TEST(ScreenFit, EveryWindowShapeGivesACentredScreenWithinTheBand) {
    for (int w = 200; w <= 3840; w += 37)
        for (int h = 200; h <= 2400; h += 41) {
            const ScreenFit fit = ScreenFit::For(w, h);
            ASSERT_GE(fit.x, 0);
            ASSERT_GE(fit.y, 0);
            ASSERT_LE(fit.x + fit.width, w);
            ASSERT_LE(fit.y + fit.height, h);
            ASSERT_TRUE(fit.width == w || fit.height == h) << w << "x" << h;
            ASSERT_LE((fit.width - 1) * 16, fit.height * 9) << w << "x" << h;
            ASSERT_GE((fit.width + 1) * 39, fit.height * 18) << w << "x" << h;
            // A window 9:16 or wider gives a screen no narrower than 9:16.
            if (w * 16 >= h * 9) {
                ASSERT_GE(fit.width * 16, fit.height * 9) << w << "x" << h;
            }
            ASSERT_LE(std::abs((w - fit.width - fit.x) - fit.x), 1) << w << "x" << h;
            ASSERT_LE(std::abs((h - fit.height - fit.y) - fit.y), 1) << w << "x" << h;
            ASSERT_EQ(fit.FillsWindow(), fit.width == w && fit.height == h);
        }
}

struct PointCase {
    Vector2 window;
    bool onScreen;
    Vector2 screen;
};

TEST(ScreenFit, WindowPixelsLandOnTheScreenOrOnAMargin) {
    const ScreenFit landscape = ScreenFit::For(1920, 1080);  // 608 x 1080 from x = 656
    const PointCase cases[] = {
        {{960, 540}, true, {304, 540}},  // the middle of the window
        {{656, 0}, true, {0, 0}},        // the screen's bottom-left pixel
        {{1262.5f, 1079.5f}, true, {606.5f, 1079.5f}},
        {{655.5f, 540}, false, {-0.5f, 540}},  // just left of it: the left margin
        {{1264, 540}, false, {608, 540}},      // its right edge is outside
        {{100, 100}, false, {-556, 100}},
        {{1900, 1000}, false, {1244, 1000}},
    };
    for (const PointCase& c : cases) {
        EXPECT_EQ(landscape.Contains(c.window), c.onScreen) << c.window.x << "," << c.window.y;
        const Vector2 p = landscape.ToScreen(c.window);
        EXPECT_FLOAT_EQ(p.x, c.screen.x) << c.window.x << "," << c.window.y;
        EXPECT_FLOAT_EQ(p.y, c.screen.y) << c.window.x << "," << c.window.y;
    }

    const ScreenFit tall = ScreenFit::For(1080, 2520);  // bands of 90 above and below
    EXPECT_FALSE(tall.Contains({540, 89}));
    EXPECT_TRUE(tall.Contains({540, 90}));
    EXPECT_FALSE(tall.Contains({540, 2430}));
    EXPECT_FLOAT_EQ(tall.ToScreen({540, 1260}).y, 1170);
}

}  // namespace
