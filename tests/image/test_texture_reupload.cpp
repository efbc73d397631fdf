// A picture from a file leaves main memory once GL holds it, and comes back the same when GL
// needs it again: after the cache swept it away while it was out of view.
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../unit/ScratchDir.h"
#include "engine/core/Resources.h"
#include "engine/core/Texture.h"
#include "engine/render/PngWriter.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/ui/TextureFile.h"
#include "harness/ImageCheck.h"

namespace {

// The RGBA pixels GL holds for a texture, read through a framebuffer, top row first.
std::vector<uint8_t> ReadBack(GLuint texture, int width, int height) {
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    std::vector<uint8_t> out(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    } else {
        out.clear();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    return out;
}

using TextureReupload = imagetest::GlTest;

TEST_F(TextureReupload, ASweptPictureIsUploadedAgainFromItsFileUnchanged) {
    // A picture with no two rows or columns alike, so a flipped or shifted upload shows.
    const int w = 37, h = 23;
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7 + i / 148);
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // opaque: no premultiply
    ScratchDir dir;
    std::string why;
    ASSERT_TRUE(engine::PngWriter::Write((dir.Path() / "pattern.png").string(), pixels.data(),
                                         pixels.size(), w, h, why))
        << why;
    engine::Resources::SetSearchPaths({dir.Path().string()});
    const auto texture = engine::LoadTextureFile("pattern");
    ASSERT_TRUE(texture);
    ASSERT_EQ(texture->width(), w);
    EXPECT_FALSE(texture->pixelsHeld()) << "nothing read it yet, so it is not decoded";

    engine::GlTextureCache cache;
    const GLuint first = cache.Bind(texture.get(), 0);
    EXPECT_FALSE(texture->pixelsHeld()) << "kept in main memory after its upload";
    EXPECT_EQ(ReadBack(first, w, h), pixels);

    // Out of view long enough to be swept, then shown again.
    cache.Sweep(100, 10);
    const GLuint again = cache.Bind(texture.get(), 101);
    EXPECT_FALSE(texture->pixelsHeld());
    EXPECT_EQ(ReadBack(again, w, h), pixels);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
