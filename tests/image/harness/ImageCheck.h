// What the image tests share: a hidden GL ES 3 context, and pictures compared with the
// committed references under tests/image/ref.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
struct UiDrawList;
}

namespace imagetest {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows from the top
};

// How far a picture may stray from its reference: llvmpipe and hardware drivers round
// differently at edges, so a few pixels may differ a lot and the rest a little. Besides the
// whole picture, every cell of cellSize × cellSize pixels (smaller along the right and bottom
// edges) has limits of its own: a missing button or digit is a large change in a small place,
// which the whole picture's averages would hide.
struct Tolerance {
    double meanAbsoluteDifference = 1.5;  // per channel, 0..255, over the whole picture
    double maxDifferingFraction = 0.005;  // of pixels with a channel off by more than 24
    int cellSize = 32;
    double cellMeanAbsoluteDifference = 8;  // per channel, over one cell
    double cellMaxDifferingFraction = 0.1;  // of one cell's pixels
};

// One cell of the comparison, in pixels from the top-left corner.
struct CellDifference {
    int x = 0, y = 0, width = 0, height = 0;
    double meanAbsolute = 0;
    double differingFraction = 0;
};

// The difference between two pictures of one size: over the whole picture, and the cell
// furthest over its limits (or nearest to them) with how many cells are over.
struct Difference {
    double meanAbsolute = 0;
    double differingFraction = 0;
    CellDifference worstCell;
    int cellsOver = 0;
};
Difference Compare(const Picture& a, const Picture& b, const Tolerance& tolerance = {});

// Whether picture stays within tolerance of expected, and if not, where and by how much.
::testing::AssertionResult Matches(const Picture& picture, const Picture& expected,
                                   const Tolerance& tolerance = {});

// Reads a PNG file; false when it is missing or not a PNG.
bool Load(const std::string& path, Picture& out);

// Writes picture to <temp>/tilerise-image-tests/<name>.png for a look; its path, or empty
// (with a test failure) when it cannot be written.
std::string Keep(const Picture& picture, const std::string& name);

// Compares picture with tests/image/ref/<name>.png. The actual picture is always written to
// <temp>/tilerise-image-tests/<name>.png (its path is in the message), so a failure can be
// looked at. A missing reference fails the test with how to create one: after checking the
// picture by eye, run with TILERISE_UPDATE_REFS=1, which writes the references instead of
// comparing (never done otherwise).
::testing::AssertionResult MatchesReference(const Picture& picture, const std::string& name,
                                            Tolerance tolerance = {});

// A test case with a current GL ES 3 context; a missing display fails the case with what
// to do about it.
class GlTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    void (*savedInterface_)(engine::UiDrawList&) = nullptr;
    std::vector<std::string> savedPaths_;
};

}  // namespace imagetest
