// Textures on the GPU, uploaded again only when their pixels change, and the framebuffers
// that cameras draw into.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <unordered_map>

namespace engine {

class Texture;

// Textures are keyed by their id, which no two textures share, and uploaded whenever their
// version moved on (a glyph atlas that grew, a thumbnail drawn anew). A render texture gets
// a framebuffer instead, whose colour texture is what a widget showing it samples. Entries
// nobody used for a while are freed, as the textures behind them may be long gone.
class GlTextureCache {
public:
    struct Target {
        GLuint framebuffer = 0, color = 0, depth = 0;
        int width = 0, height = 0;
        // Which making of a framebuffer this is, never reused (GL reuses freed names): a
        // picture kept in it is gone once this changes.
        uint64_t made = 0;
    };

    GlTextureCache() = default;
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // The GL texture to sample for texture (a plain white one for null).
    GLuint Bind(const Texture* texture, int64_t frame);
    // The framebuffer of a render texture, made or resized to the texture's size; its
    // framebuffer is 0 when the driver cannot make one.
    const Target& TargetFor(const Texture& texture, int64_t frame);
    void Sweep(int64_t frame, int64_t idleFrames);

    // A framebuffer of colour texture and depth-stencil renderbuffer at that size (reused
    // when the size is unchanged); false when the driver cannot make it complete. Without
    // depth for one that frames are only copied into.
    static bool EnsureTarget(Target& target, int width, int height, bool depth = true);
    static void FreeTarget(Target& target);

private:
    struct Entry {
        GLuint texture = 0;
        uint64_t version = 0;
        int width = 0, height = 0;
        bool alphaOnly = false;
        bool linear = true;
        int64_t lastUsed = 0;
    };
    struct TargetEntry {
        Target target;
        int64_t lastUsed = 0;
    };

    static void Upload(const Texture& texture, Entry& e);

    GLuint white_ = 0;
    std::unordered_map<uint64_t, Entry> textures_;
    std::unordered_map<uint64_t, TargetEntry> targets_;
};

}  // namespace engine
