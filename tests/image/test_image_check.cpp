// The picture comparison itself: a committed game-scene reference with one button or one digit
// painted over must fail, though the difference picture barely changes; the reference itself and
// the small noise of another driver must pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "harness/ImageCheck.h"

namespace {

using imagetest::Picture;

struct Box {
    int x, y, width, height;  // pixels from the top-left
};

uint8_t* At(Picture& p, int x, int y) {
    return &p.rgba[(static_cast<size_t>(y) * static_cast<size_t>(p.width) +
                    static_cast<size_t>(x)) *
                   4];
}

// Paints box with the colour at (sampleX, sampleY), as if the widget there were never drawn;
// answers how many of its pixels changed clearly.
int Erase(Picture& p, Box box, int sampleX, int sampleY) {
    uint8_t fill[4];
    std::copy_n(At(p, sampleX, sampleY), 4, fill);
    int changed = 0;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x) {
            uint8_t* px = At(p, x, y);
            int worst = 0;
            for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(px[c] - fill[c]));
            changed += worst > 24;
            std::copy_n(fill, 4, px);
        }
    return changed;
}

class ImageCheck : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string path =
            std::string(TILERISE_SOURCE_DIR) + "/tests/image/ref/game_scene_9x16.png";
        ASSERT_TRUE(imagetest::Load(path, reference_)) << path;
        ASSERT_EQ(reference_.width, 1080);
        ASSERT_EQ(reference_.height, 1920);
    }

    Picture reference_;
};

TEST_F(ImageCheck, TheReferenceMatchesItself) {
    EXPECT_TRUE(imagetest::Matches(reference_, reference_));
}

// What another driver does: every channel a little off, and now and then an edge pixel a lot.
TEST_F(ImageCheck, DriverNoisePasses) {
    Picture noisy = reference_;
    for (size_t i = 0; i < noisy.rgba.size(); ++i) {
        if (i % 4 == 3) continue;
        const int shift = static_cast<int>(i * 7 % 5) - 2;
        noisy.rgba[i] = static_cast<uint8_t>(std::clamp(noisy.rgba[i] + shift, 0, 255));
    }
    for (size_t pixel = 0; pixel * 4 < noisy.rgba.size(); pixel += 401)
        noisy.rgba[pixel * 4] = static_cast<uint8_t>(noisy.rgba[pixel * 4] ^ 0x80);
    EXPECT_TRUE(imagetest::Matches(noisy, reference_));
}

TEST_F(ImageCheck, AMissingButtonOrDigitFails) {
    struct Case {
        const char* name;
        Box box;
        int sampleX, sampleY;  // the colour around it
    };
    const Case cases[] = {
        {"the pause button", {24, 1573, 112, 112}, 15, 1628},
        {"the score's last digit", {258, 385, 40, 54}, 277, 446},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture erased = reference_;
        // It was there to erase: the reference shows it.
        ASSERT_GT(Erase(erased, c.box, c.sampleX, c.sampleY), 300);
        // The difference picture's averages alone would let it pass.
        const imagetest::Tolerance tolerance;
        const imagetest::Difference difference = imagetest::Compare(erased, reference_, tolerance);
        EXPECT_LE(difference.meanAbsolute, tolerance.meanAbsoluteDifference);
        EXPECT_LE(difference.differingFraction, tolerance.maxDifferingFraction);

        EXPECT_FALSE(imagetest::Matches(erased, reference_));
        EXPECT_GT(difference.cellsOver, 0);
        // The worst cell is where the widget was.
        const imagetest::CellDifference& cell = difference.worstCell;
        EXPECT_LT(cell.x, c.box.x + c.box.width);
        EXPECT_GT(cell.x + cell.width, c.box.x);
        EXPECT_LT(cell.y, c.box.y + c.box.height);
        EXPECT_GT(cell.y + cell.height, c.box.y);
    }
}

// The cells along the right and bottom edges are narrower: a change there counts as much.
TEST(ImageCheckCells, ASmallChangeInACutCellFailsAndAPixelDoesNot) {
    Picture grey{100, 70, std::vector<uint8_t>(100 * 70 * 4, 128)};
    struct Case {
        const char* name;
        Box box;
        bool passes;
    };
    const Case cases[] = {
        {"one pixel in a difference cell", {40, 40, 1, 1}, true},
        {"the bottom-right corner cell, 4x6", {96, 64, 4, 6}, false},
        {"a 4x6 patch inside a difference cell", {10, 10, 4, 6}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture changed = grey;
        for (int y = c.box.y; y < c.box.y + c.box.height; ++y)
            for (int x = c.box.x; x < c.box.x + c.box.width; ++x) At(changed, x, y)[1] = 255;
        EXPECT_EQ(static_cast<bool>(imagetest::Matches(changed, grey)), c.passes);
    }
    Picture other{70, 100, grey.rgba};
    EXPECT_FALSE(imagetest::Matches(other, grey)) << "pictures of other sizes";
}

}  // namespace
