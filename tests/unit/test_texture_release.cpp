// A picture read from a file lets its pixels go once the renderer holds them and reads them
// again, the same, when something needs them; pictures made in memory never let go.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "ScratchDir.h"
#include "engine/core/Resources.h"
#include "engine/core/Texture.h"
#include "engine/ui/TextureFile.h"

namespace {

namespace fs = std::filesystem;

void CopyCorpus(const std::string& name, const fs::path& to) {
    fs::copy_file(fs::path(TILERISE_SOURCE_DIR) / "tests/fuzz/corpus/image" / name, to,
                  fs::copy_options::overwrite_existing);
}

class TextureRelease : public ::testing::Test {
protected:
    void SetUp() override {
        CopyCorpus("rgba_2x2.png", dir.Path() / "pic.png");
        engine::Resources::SetSearchPaths({dir.Path().string()});
    }
    void TearDown() override { engine::Resources::SetSearchPaths({}); }
    ScratchDir dir;
};

TEST_F(TextureRelease, ReleasedPixelsComeBackIdenticalOnTheNextRead) {
    // Both the bare resource name and the one with its extension are read again.
    for (const char* name : {"pic", "pic.png"}) {
        const auto texture = engine::LoadTextureFile(name);
        ASSERT_TRUE(texture) << name;
        const std::vector<uint8_t> before = std::as_const(*texture).pixels();
        const uint64_t version = texture->version();
        ASSERT_TRUE(texture->ReleasePixels()) << name;
        EXPECT_FALSE(texture->pixelsHeld());
        EXPECT_EQ(texture->width(), 2);
        EXPECT_EQ(std::as_const(*texture).pixels(), before) << name;
        EXPECT_TRUE(texture->pixelsHeld());
        // Reading them back is no change: the renderer has nothing to upload again.
        EXPECT_EQ(texture->version(), version);
        // And they can go again, as often as they come back.
        EXPECT_TRUE(texture->ReleasePixels());
        EXPECT_EQ(std::as_const(*texture).pixels(), before);
    }
}

TEST_F(TextureRelease, PicturesWithoutAFileOrWrittenToKeepTheirPixels) {
    engine::Texture made("made", 2, 2);
    EXPECT_FALSE(made.ReleasePixels());
    EXPECT_EQ(made.pixels().size(), 16u);

    // Once written to, the pixels are no longer the file's: letting them go would lose them.
    const auto written = engine::LoadTextureFile("pic");
    ASSERT_TRUE(written);
    written->pixels()[0] = 7;
    written->MarkDirty();
    EXPECT_FALSE(written->ReleasePixels());
    EXPECT_EQ(std::as_const(*written).pixels()[0], 7);

    const auto resized = engine::LoadTextureFile("pic");
    ASSERT_TRUE(resized && resized->ReleasePixels());
    const uint8_t corner = [&] {
        const auto fresh = engine::LoadTextureFile("pic");
        return std::as_const(*fresh).pixels()[0];
    }();
    resized->Resize(3, 3);  // keeps the rows that fit, so they are read back first
    EXPECT_EQ(std::as_const(*resized).pixels()[0], corner);
    EXPECT_FALSE(resized->ReleasePixels());
}

TEST_F(TextureRelease, AFileGoneOrChangedGivesNothingUntilTheRightPictureIsBack) {
    const auto texture = engine::LoadTextureFile("pic");
    ASSERT_TRUE(texture);
    const std::vector<uint8_t> before = std::as_const(*texture).pixels();
    ASSERT_TRUE(texture->ReleasePixels());

    fs::remove(dir.Path() / "pic.png");
    EXPECT_TRUE(std::as_const(*texture).pixels().empty());
    EXPECT_FALSE(texture->pixelsHeld());

    // Another size is another picture: never stretched into this one's buffer.
    CopyCorpus("rgb_3x1.png", dir.Path() / "pic.png");
    EXPECT_TRUE(std::as_const(*texture).pixels().empty());

    CopyCorpus("rgba_2x2.png", dir.Path() / "pic.png");
    EXPECT_EQ(std::as_const(*texture).pixels(), before);
}

}  // namespace
