/*
 * Keeps GL copies of the engine's textures, keyed by texture id, and the framebuffers that render
 * textures are drawn into. Bind finds or creates the copy, uploads the pixels when the version
 * differs, and leaves it bound for drawing; a render texture resolves instead to the colour
 * attachment TargetFor set up under the same id. Both paths stamp their entry with the frame
 * number passed in, and Sweep frees entries by that stamp. The destructor makes GL calls too, so
 * the context must still be current then.
 */
#include "engine/render/gl/GlTextureCache.h"

#include "engine/core/Texture.h"
#include "engine/render/RenderTexture.h"

namespace engine {

GlTextureCache::~GlTextureCache() {
    for (auto& [id, e] : textures_) glDeleteTextures(1, &e.texture);
    for (auto& [id, t] : targets_) FreeTarget(t.target);
    if (white_) glDeleteTextures(1, &white_);
}

GLuint GlTextureCache::Bind(const Texture* texture, int64_t frame) {
    if (!texture) {
        if (!white_) {
            const uint8_t pixel[4] = {255, 255, 255, 255};
            glGenTextures(1, &white_);
            glBindTexture(GL_TEXTURE_2D, white_);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
            // The default minifying filter expects mipmaps; with only level 0 the texture would be
            // incomplete and sample black instead of white.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
        glBindTexture(GL_TEXTURE_2D, white_);
        return white_;
    }
    if (RenderTexture::IsRenderTarget(texture)) {
        // Drawn by a camera earlier in the frame; before its first drawing it shows white.
        auto it = targets_.find(texture->id());
        // Looks up without inserting, so asking for an undrawn target leaves no empty entry. The
        // colour name is 0 when EnsureTarget failed.
        if (it == targets_.end() || !it->second.target.color) return Bind(nullptr, frame);
        it->second.lastUsed = frame;
        glBindTexture(GL_TEXTURE_2D, it->second.target.color);
        return it->second.target.color;
    }
    Entry& e = textures_[texture->id()];
    e.lastUsed = frame;
    if (!e.texture) glGenTextures(1, &e.texture);
    glBindTexture(GL_TEXTURE_2D, e.texture);
    // Upload writes to whatever is bound to GL_TEXTURE_2D, so the bind above has to come first.
    if (e.version != texture->version()) Upload(*texture, e);
    return e.texture;
}

void GlTextureCache::Upload(const Texture& texture, Entry& e) {
    const bool alphaOnly = texture.format() == Texture::Format::R8;
    const size_t channels = alphaOnly ? 1 : 4;
    const int w = texture.width(), h = texture.height();
    // Recorded before the size check, so a texture with too few pixels is not tried again until
    // its version changes.
    e.version = texture.version();
    // A buffer smaller than its size says would be read past its end.
    if (w <= 0 || h <= 0 ||
        texture.pixels().size() < static_cast<size_t>(w) * static_cast<size_t>(h) * channels)
        return;
    const GLenum format = alphaOnly ? GL_RED : GL_RGBA;
    // Rows are tightly packed. With GL's default alignment of 4, a one-channel row 5 pixels wide
    // would be read as 8 bytes, skewing the picture and running past the buffer.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // New storage is needed only when size or format changes; otherwise the pixels are replaced in
    // place, and the wrap modes stay with the texture object.
    if (e.width != w || e.height != h || e.alphaOnly != alphaOnly) {
        glTexImage2D(GL_TEXTURE_2D, 0, alphaOnly ? GL_R8 : GL_RGBA8, w, h, 0, format,
                     GL_UNSIGNED_BYTE, texture.pixels().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        e.width = w;
        e.height = h;
        e.alphaOnly = alphaOnly;
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, format, GL_UNSIGNED_BYTE,
                        texture.pixels().data());
    }
    const GLint filter = texture.linearFilter ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // GL holds its own copy now; a picture from a file is read again if ever needed.
    texture.ReleasePixels();
}

// The reference points into targets_, so don't hold it across a Sweep that may erase the entry. If
// the framebuffer could not be completed, the target comes back emptied.
const GlTextureCache::Target& GlTextureCache::TargetFor(const Texture& texture, int64_t frame) {
    TargetEntry& t = targets_[texture.id()];
    t.lastUsed = frame;
    EnsureTarget(t.target, texture.width(), texture.height());
    return t.target;
}

// An entry goes once it has been idle for more than idleFrames: with 60, one last used at frame
// 100 survives frame 160 and goes at 161. A swept render texture loses its picture and binds as
// white until drawn again.
void GlTextureCache::Sweep(int64_t frame, int64_t idleFrames) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame - it->second.lastUsed > idleFrames) {
            glDeleteTextures(1, &it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (frame - it->second.lastUsed > idleFrames) {
            FreeTarget(it->second.target);
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
}

// A matching target is kept with its picture and its made number; any difference in size or depth
// rebuilds it and loses the contents. Rebuilding also changes the framebuffer binding while reuse
// does not, so callers can't rely on what is bound afterwards.
bool GlTextureCache::EnsureTarget(Target& target, int width, int height, bool depth) {
    width = width > 0 ? width : 1;
    height = height > 0 ? height : 1;
    if (target.framebuffer && target.width == width && target.height == height &&
        (target.depth != 0) == depth)
        return true;
    FreeTarget(target);
    glGenFramebuffers(1, &target.framebuffer);
    glGenTextures(1, &target.color);
    if (depth) glGenRenderbuffers(1, &target.depth);
    glBindTexture(GL_TEXTURE_2D, target.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (depth) {
        glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
        // Depth alone: nothing draws with a stencil, and a software GL sharing one with the
        // depth has to keep its byte on every depth clear and write.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
    if (depth)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  target.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        FreeTarget(target);
        return false;
    }
    // Shared by all targets, so each successful build gets a fresh number. GL may reuse a deleted
    // name, but a changed made number still shows that an earlier picture is gone.
    static uint64_t made = 0;
    target.width = width;
    target.height = height;
    target.made = ++made;
    return true;
}

void GlTextureCache::FreeTarget(Target& target) {
    if (target.framebuffer) glDeleteFramebuffers(1, &target.framebuffer);
    if (target.color) glDeleteTextures(1, &target.color);
    if (target.depth) glDeleteRenderbuffers(1, &target.depth);
    // Clearing the names makes a second call harmless and forces EnsureTarget to build anew.
    target = {};
}

}  // namespace engine
