// The glyph atlas as a texture the renderer can draw.
#pragma once

namespace engine {

class Texture;

// Texts are drawn from the glyph atlas, which keeps its own pixels and knows nothing of
// textures; this is the one texture that mirrors it, made on first use and kept up to date
// glyph by glyph (the atlas tells it of every change), across atlas resets too.
class GlyphAtlasTexture {
public:
    static const Texture& Get();
};

}  // namespace engine
