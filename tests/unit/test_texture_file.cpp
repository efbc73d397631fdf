// The PNG reader: a good picture decodes; files whose chunk lengths the decoder would trust
// into copying from nowhere or reserving gigabytes are refused before it sees them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Texture.h"
#include "engine/ui/TextureFile.h"

namespace {

std::string Corpus(const std::string& name) {
    std::ifstream in(std::string(TILERISE_SOURCE_DIR) + "/tests/fuzz/corpus/image/" + name,
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(TextureFile, AGoodPictureDecodesToItsSize) {
    const std::string bytes = Corpus("rgba_2x2.png");
    ASSERT_FALSE(bytes.empty());
    const auto texture = engine::DecodeTexture(bytes, "rgba_2x2");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 2);
    EXPECT_EQ(texture->height(), 2);
}

TEST(TextureFile, UntrustworthyChunkLengthsAreRefused) {
    for (const char* name : {"empty-idat.png", "chunk-past-end.png"}) {
        const std::string bytes = Corpus(name);
        ASSERT_FALSE(bytes.empty()) << name;
        EXPECT_FALSE(engine::DecodeTexture(bytes, name)) << name;
    }
}
