// The building description's photo, drawn by the real program with --render at several window
// sizes and shapes: the building stands in the middle of the photo and fills the same part of
// it whatever the window, as the popup's camera rig keeps its own scale under the interface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "../scenario/harness/HeadlessProcess.h"
#include "../unit/ScratchDir.h"
#include "harness/ImageCheck.h"

namespace {

using imagetest::Picture;

// The photo camera's clear colour, #CFE8F2.
constexpr int kSky[3] = {207, 232, 242};

int FromSky(const Picture& p, int x, int y) {
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 4;
    int d = 0;
    for (int c = 0; c < 3; ++c) d += std::abs(p.rgba[i + static_cast<size_t>(c)] - kSky[c]);
    return d;
}

struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    void Add(int x, int y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    bool empty() const { return x1 < x0; }
};

// Where the building is in the photo, as fractions of the photo (y from the top).
struct Framing {
    double centreX = 0, centreY = 0, width = 0, height = 0;
};

// The photo is the box of the sky colour; the building, what inside it is plainly not sky.
::testing::AssertionResult FramingOf(const Picture& p, Framing& out) {
    Box photo;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (FromSky(p, x, y) <= 6) photo.Add(x, y);
    if (photo.empty() || photo.x1 - photo.x0 < 100)
        return ::testing::AssertionFailure() << "no photo on screen";
    Box building;
    for (int y = photo.y0; y <= photo.y1; ++y)
        for (int x = photo.x0; x <= photo.x1; ++x)
            if (FromSky(p, x, y) > 30) building.Add(x, y);
    if (building.empty()) return ::testing::AssertionFailure() << "an empty photo";
    const double w = photo.x1 - photo.x0 + 1, h = photo.y1 - photo.y0 + 1;
    out.centreX = ((building.x0 + building.x1) / 2.0 - photo.x0) / w;
    out.centreY = ((building.y0 + building.y1) / 2.0 - photo.y0) / h;
    out.width = (building.x1 - building.x0 + 1) / w;
    out.height = (building.y1 - building.y0 + 1) / h;
    return ::testing::AssertionSuccess();
}

Framing Describe(const std::string& screen, const std::filesystem::path& dir) {
    HeadlessProcess game({"--render", "--screen", screen, "--data-dir", (dir / screen).string(),
                          "--seed", "3", "--clock", "2026-12-23T10:00:00"});
    EXPECT_TRUE(game.Started()) << HeadlessProcess::Binary();
    if (!game.Started()) return {};
    game.AskJson("wait 4");
    // The Longhouse: no voice button over its photo.
    EXPECT_EQ(game.AskJson("describe 0 32"), nlohmann::json({{"ok", true}})) << game.Log();
    game.AskJson("frames 30");
    const std::string file = (dir / (screen + ".png")).string();
    EXPECT_EQ(game.AskJson("shot " + file), nlohmann::json({{"ok", true}}));
    game.Finish();
    Picture shot;
    Framing framing;
    EXPECT_TRUE(imagetest::Load(file, shot)) << file;
    EXPECT_TRUE(FramingOf(shot, framing)) << screen;
    imagetest::Keep(shot, "description_" + screen);
    return framing;
}

TEST(DescriptionFrame, TheBuildingIsCentredAndFramedAlikeAtEveryWindowSize) {
    ScratchDir scratch;
    const Framing reference = Describe("1080x1920", scratch.Path());
    EXPECT_NEAR(reference.centreX, 0.5, 0.06);
    EXPECT_NEAR(reference.centreY, 0.5, 0.06);
    EXPECT_GT(reference.height, 0.5) << "the building fills most of the photo";
    // Smaller windows of the same shape, a tall phone and a squarer desktop window (a
    // landscape one crops the popup itself, photo and all).
    for (const char* screen : {"540x960", "720x1280", "1080x2340", "1200x1400"}) {
        const Framing f = Describe(screen, scratch.Path());
        SCOPED_TRACE(screen);
        EXPECT_NEAR(f.centreX, reference.centreX, 0.03);
        EXPECT_NEAR(f.centreY, reference.centreY, 0.03);
        EXPECT_NEAR(f.width, reference.width, 0.03);
        EXPECT_NEAR(f.height, reference.height, 0.03);
    }
}

}  // namespace
