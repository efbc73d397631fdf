/*
 * Draws each frame into an offscreen target and copies it to the window when a present area is
 * set. RenderFrame first updates the render textures, then records what the screen cameras and the
 * interface would draw and compares this with the recording behind the kept picture. Equal
 * recordings reuse that picture; otherwise all of it, or just a damaged rectangle, is drawn again.
 * The members queue_, recording_, quadData_ and instanceData_ are scratch storage refilled along
 * the way, so a camera's queue must be built right before it is recorded or drawn.
 */
#include "engine/render/gl/GlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextMesh.h"
#include "engine/render/gl/GlShaders.h"
#include "engine/ui/InterfaceDrawListSource.h"

namespace engine {

namespace {

// Per instance: the model matrix, the tint, the glow factor and whether it is lit.
constexpr size_t kInstanceFloats = 22;
// 88 bytes: the matrix at 0, the tint at 64, the glow factor at 80 and the lit flag at 84.
// DrawMeshes writes this layout and points the attributes at it, so both must change together.
constexpr GLsizei kInstanceStride = kInstanceFloats * sizeof(float);
// Caches forget what was not drawn for this many frames (ten seconds at 60 per second).
constexpr int64_t kIdleFrames = 600;

// The values choose the fragment source and also the slot in quadPrograms_, where a mode takes
// four slots in a row; a new mode needs room there.
enum QuadMode { kColour = 0, kCoverage = 1, kDistance = 2, kPlain = 3 };

const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Clamped first, so that a colour outside 0 to 1 cannot wrap around. The added half rounds to the
// nearest step: 0.5 becomes 127.5 + 0.5 = 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// The flag is asked before the format, since an R8 atlas that holds distances would otherwise be
// drawn as coverage.
int ModeFor(const Texture* texture, bool sdf) {
    if (!texture) return kPlain;
    if (sdf) return kDistance;
    return texture->format() == Texture::Format::R8 ? kCoverage : kColour;
}

// Whether every vertex of the indexed run is fully opaque.
bool Opaque(const UiDrawList& list, uint32_t firstIndex, GLsizei count) {
    // Indices are used unchecked here: RenderFrame has already emptied a list that points past its
    // vertices, and DrawInterface has cut the count to the index array.
    for (GLsizei i = 0; i < count; ++i)
        if (list.vertices[list.indices[firstIndex + static_cast<uint32_t>(i)]].color.a < 1)
            return false;
    return true;
}

// Both kinds weight the source colour by its alpha. Additive blending leaves the target's alpha
// alone, while the ordinary one builds it up: 0.5 over 0.5 gives 0.5 + 0.5 × 0.5 = 0.75.
void SetBlend(bool additive) {
    if (additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// A soft round dot, the sprite of every particle.
std::unique_ptr<Texture> MakeParticleDot() {
    constexpr int kSize = 64;
    auto dot = std::make_unique<Texture>("particle dot", kSize, kSize, Texture::Format::R8);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Pixel centres are mapped to -1 to 1, which keeps the dot symmetric: column 0 lands
            // on -0.984 and column 63 on 0.984.
            const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
            const float falloff = Mathf::Clamp01(1 - std::sqrt(dx * dx + dy * dy));
            // Eases the fade at both ends. Halfway out the falloff is 0.5, giving 0.25 × 2 = 0.5
            // and a stored 128; beyond the radius it is 0, so the corners of the sprite do not
            // show.
            dot->pixels()[static_cast<size_t>(y * kSize + x)] =
                ToByte(falloff * falloff * (3 - 2 * falloff));
        }
    dot->MarkDirty();
    return dot;
}

struct Attribute {
    GLint size;
    GLenum type;
    GLboolean normalized;
    size_t offset;
};

// A vertex array over a new vertex and index buffer, its attributes 0, 1, 2, … as given.
void MakeQuadArray(GLuint& vao, GLuint& vertices, GLuint& indices, GLsizei stride,
                   const std::array<Attribute, 3>& attributes) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vertices);
    glGenBuffers(1, &indices);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vertices);
    for (GLuint i = 0; i < attributes.size(); ++i) {
        const Attribute& a = attributes[i];
        glEnableVertexAttribArray(i);
        // The pointer remembers the buffer bound to GL_ARRAY_BUFFER at this moment, so the array
        // keeps reading from vertices however often that buffer is refilled.
        glVertexAttribPointer(i, a.size, a.type, a.normalized, stride, Offset(a.offset));
    }
    // The index buffer binding is part of the vertex array's state, so it has to be made while vao
    // is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
}

// Negates y after projection, which turns the picture upside down. This also reverses the winding
// of triangles, and DrawMeshes makes up for that through its flipped argument.
Matrix4x4 FlipY(const Matrix4x4& m) {
    Matrix4x4 flip;
    flip.m[5] = -1;
    return flip * m;
}

}  // namespace

GlRenderer::GlRenderer() {
    meshProgram_.Build("mesh", glsl::VertexSource(glsl::kMeshVertex).c_str(), glsl::kMeshFragment);
    // The others are built when first drawn with; this one tells whether quads build at all.
    QuadProgram(kPlain, false, false);
    glGenBuffers(1, &instanceBuffer_);

    // Both quad layouts are position, uv and colour at attributes 0, 1 and 2.
    MakeQuadArray(quadVao_, quadVertices_, quadIndices_, sizeof(QuadVertex),
                  {{{3, GL_FLOAT, GL_FALSE, offsetof(QuadVertex, position)},
                    {2, GL_FLOAT, GL_FALSE, offsetof(QuadVertex, uv)},
                    {4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(QuadVertex, color)}}});
    MakeQuadArray(uiVao_, uiVertices_, uiIndices_, sizeof(UiVertex),
                  {{{2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, position)},
                    {2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, uv)},
                    {4, GL_FLOAT, GL_FALSE, offsetof(UiVertex, color)}}});
    // Without this, the next index buffer bound anywhere would be written into the interface's
    // vertex array.
    glBindVertexArray(0);

    particleDot_ = MakeParticleDot();
}

// Needs the GL context still current. The programs are not deleted here, as their own destructors
// do that after this body.
GlRenderer::~GlRenderer() {
    GlTextureCache::FreeTarget(frame_);
    GlTextureCache::FreeTarget(layer_);
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteVertexArrays(1, &quadVao_);
    glDeleteBuffers(1, &quadVertices_);
    glDeleteBuffers(1, &quadIndices_);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteBuffers(1, &uiVertices_);
    glDeleteBuffers(1, &uiIndices_);
}

void GlRenderer::RenderFrame(int width, int height) {
    ++frameNumber_;
    // A window of zero size becomes 1 × 1, so a target can be made and DrawInterface does not
    // divide by zero.
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (!GlTextureCache::EnsureTarget(frame_, width, height)) {
        stats_ = {};
        if (!reportedError_)
            engine::LogError("renderer: no {}x{} framebuffer; nothing is drawn", width, height);
        reportedError_ = true;
        return;
    }
    stats_ = {};
    const std::vector<Camera*> cameras = Camera::allCameras();
    queue_.Gather();
    // Without a light, lit models show the ambient colour alone.
    const Light* light = Light::Brightest();
    // The shaders want the way towards the light, hence the minus. Without a light the colour is
    // zero and the direction just has to be a valid one.
    toLight_ = light ? -light->direction() : Vector3::up();
    lightColor_ = light ? light->color * light->intensity : Color::clear();
    // Render textures first: only the interface samples them, after every camera.
    for (const Camera* camera : cameras)
        if (!camera->targetTexture.empty()) DrawIntoTexture(*camera);
    // What no camera drew into this frame is forgotten, with the meshes its record holds.
    std::erase_if(keptTargets_,
                  [&](const auto& kept) { return kept.second.frame != frameNumber_; });

    // Until here recording_ was scratch for the render textures; from now on it describes the
    // screen.
    recording_.Clear();
    recording_.AddFrame(width, height, toLight_, lightColor_);
    for (const Camera* camera : cameras) {
        if (!camera->targetTexture.empty()) continue;
        queue_.BuildFor(*camera);
        recording_.AddCamera(*camera, queue_);
    }
    uiList_.Clear();
    if (InterfaceDrawListSource) InterfaceDrawListSource(uiList_);
    // An index past the vertices would read outside the buffer: such a list is not drawn.
    const uint32_t vertexCount = static_cast<uint32_t>(uiList_.vertices.size());
    if (std::any_of(uiList_.indices.begin(), uiList_.indices.end(),
                    [&](uint32_t i) { return i >= vertexCount; })) {
        engine::LogError("renderer: the interface's draw list points past its vertices; not drawn");
        uiList_.Clear();
    }
    // Behind a popup that dims the whole screen, everything up to its dimmer is one layer,
    // kept in a texture of its own while the popup's content changes over it.
    const size_t split = ModalSplit(width, height);
    // A redrawn render texture is still the same texture, so its drawing number is recorded too. A
    // new picture in it then makes the interface that samples it compare as changed.
    const auto stamp = [this](const Texture& texture) { return DrawingsOf(texture); };
    // The interface is recorded in two parts. With a split of 18, indices 0 to 17 join the cameras
    // in recording_ and the rest go to overLayer_; with a split of 0 the whole interface belongs
    // to overLayer_.
    recording_.AddInterface(uiList_, stamp, 0, split);
    overLayer_.Clear();
    overLayer_.AddInterface(uiList_, stamp, split);
    // The picture can stand only if the target is still the one it was drawn into and both
    // recordings are equal; a rebuilt target has lost its pixels.
    if (screenMade_ == frame_.made && recording_ == screenFrom_ && overLayer_ == screenOver_) {
        // The kept statistics overwrite this frame's, yet render textures may have been drawn
        // above, so their camera count is saved first.
        const int targetCameras = stats_.cameras;
        stats_ = screenStats_;
        stats_.redrawn = false;
        stats_.redrawnPixels = 0;
        stats_.cameras = std::max(stats_.cameras, targetCameras);
    } else {
        // Without a dimming popup, only the part of the kept picture that changed is drawn
        // again: the board while its tiles slide, not the bars over it.
        const bool layerKept = split > 0 && layerMade_ == layer_.made && recording_ == layerFrom_;
        // Until it is reset, damage_ limits what Scissor and NoScissor let through. With a split
        // but no kept layer it stays empty on purpose: the layer is copied from the frame and
        // needs a full picture.
        if (split == 0 && screenMade_ == frame_.made)
            damage_ = ChangedPart(
                recording_.ChangedSince(screenFrom_).Union(overLayer_.ChangedSince(screenOver_)),
                width, height);
        // Over a kept layer, likewise: what changed in the popup (its building turning) is
        // drawn again over the layer's copy of that part alone.
        if (layerKept && screenMade_ == frame_.made && recording_ == screenFrom_)
            damage_ = ChangedPart(overLayer_.ChangedSince(screenOver_), width, height);
        stats_.redrawnPixels = damage_ ? int64_t{damage_->w} * damage_->h : int64_t{width} * height;
        glBindFramebuffer(GL_FRAMEBUFFER, frame_.framebuffer);
        // With a kept layer no camera is drawn at all. Its copy also wipes the popup's old pixels,
        // which matters because translucent parts would otherwise blend over themselves.
        if (layerKept) {
            if (damage_)
                CopyPart(layer_.framebuffer, frame_.framebuffer, *damage_);
            else
                CopyFrame(layer_.framebuffer, frame_.framebuffer, width, height);
        } else {
            DrawScreen(cameras, width, height, split);
            // The layer is only copied to and from: colour alone.
            if (split > 0 && GlTextureCache::EnsureTarget(layer_, width, height, false)) {
                // Copied before the popup is drawn, so that the layer ends at the dimmer. The
                // recording is copied as well, not swapped, because it still has to become
                // screenFrom_ below.
                CopyFrame(frame_.framebuffer, layer_.framebuffer, width, height);
                layerFrom_ = recording_;
                layerMade_ = layer_.made;
            }
        }
        // CopyFrame leaves its destination bound, which may be the layer, so the frame is bound
        // again for what goes on top.
        glBindFramebuffer(GL_FRAMEBUFFER, frame_.framebuffer);
        glViewport(0, 0, width, height);
        // With a split of 0 DrawScreen was given an empty range, and this call draws the whole
        // interface.
        DrawInterface(split, uiList_.indices.size());
        // Must not outlast the frame: the next one starts with render textures, whose drawing
        // passes through Scissor and would be cut to this rectangle.
        damage_.reset();
        // Swapping lets the next frame reuse the old recordings' storage; both are cleared before
        // they are filled again.
        std::swap(screenFrom_, recording_);
        std::swap(screenOver_, overLayer_);
        screenMade_ = frame_.made;
        screenStats_ = stats_;
    }
    // The layer's memory is given back once no popup dims the screen.
    if (split == 0 && layer_.framebuffer) {
        GlTextureCache::FreeTarget(layer_);
        layerFrom_.Clear();
    }

    // Done for reused pictures too, because a window's buffer need not keep its content after a
    // swap, while frame_ does.
    if (presentArea_) Present(*presentArea_, width, height);
    glBindVertexArray(0);
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    drewFrame_ = true;
    // A GL error is a bug of ours; one line says so without flooding the log every frame.
    // In the browser glGetError waits until the GPU process has drawn the whole frame, so
    // there it looks only now and then.
#ifdef __EMSCRIPTEN__
    constexpr int kErrorCheckFrames = 600;
#else
    constexpr int kErrorCheckFrames = 1;
#endif
    // With an interval of 1 each frame is checked; with 600, only frames 600, 1200 and so on. The
    // missing framebuffer above sets the same flag, and while it is set neither message is logged.
    if (const GLenum error = frameNumber_ % kErrorCheckFrames == 0 ? glGetError() : GL_NO_ERROR;
        error != GL_NO_ERROR && !reportedError_) {
        reportedError_ = true;
        engine::LogError("renderer: GL error 0x{:04x} while drawing a frame", error);
    }
    // The caches' clock is drawnFrames_, which stands still while the kept picture is reused.
    // Counting those frames would make meshes and textures still on screen look idle, since
    // nothing binds them then.
    if (stats_.redrawn && ++drawnFrames_ % kIdleFrames == 0) {
        meshes_.Sweep(drawnFrames_, kIdleFrames);
        textures_.Sweep(drawnFrames_, kIdleFrames);
    }
}

// With the stamps reset and the records gone, the next frame finds nothing to reuse: render
// textures, layer and screen are all drawn in full.
void GlRenderer::Invalidate() {
    screenMade_ = 0;
    layerMade_ = 0;
    keptTargets_.clear();
}

void GlRenderer::DrawIntoTexture(const Camera& camera) {
    std::shared_ptr<Texture> texture = RenderTexture::Get(camera.targetTexture);
    if (!texture) return;
    const GlTextureCache::Target& target = textures_.TargetFor(*texture, drawnFrames_);
    if (!target.framebuffer) return;
    ++stats_.cameras;
    queue_.BuildFor(camera);
    // Borrows recording_ for the comparison, which is why render textures must be finished before
    // RenderFrame starts recording the screen.
    recording_.Clear();
    recording_.AddFrame(target.width, target.height, toLight_, lightColor_);
    recording_.AddCamera(camera, queue_);
    // There is one record per texture, not per camera. Two cameras with different content on one
    // texture replace each other's recording, so neither is skipped.
    KeptTarget& kept = keptTargets_[texture->id()];
    // Stamped before the early return below: RenderFrame drops records without this frame's
    // number, and an unchanged texture must keep its own.
    kept.frame = frameNumber_;
    // A camera that leaves part of its texture as it was draws over the last picture.
    const bool clearsAll = (camera.clearFlags == Camera::ClearFlags::SolidColor ||
                            camera.clearFlags == Camera::ClearFlags::Skybox) &&
                           PixelRectOf(camera, true).Contains({0, 0, target.width, target.height});
    if (clearsAll && kept.made == target.made && recording_ == kept.from) return;
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    DrawCamera(camera, true);
    std::swap(kept.from, recording_);
    kept.made = target.made;
    // Numbered across all textures and frames, so that no drawing's number ever comes back.
    kept.drawing = ++drawings_;
}

// Zero means that the texture is no render target or has no record; otherwise the number changes
// with each drawing into it.
uint64_t GlRenderer::DrawingsOf(const Texture& texture) const {
    if (!RenderTexture::IsRenderTarget(&texture)) return 0;
    const auto it = keptTargets_.find(texture.id());
    return it == keptTargets_.end() ? 0 : it->second.drawing;
}

void GlRenderer::DrawScreen(const std::vector<Camera*>& cameras, int width, int height,
                            size_t interfaceEnd) {
    glBindFramebuffer(GL_FRAMEBUFFER, frame_.framebuffer);
    // A clear ignores the viewport but obeys the scissor, so this is what keeps the clear below
    // inside damage_ when only a part is redrawn.
    NoScissor();
    glViewport(0, 0, width, height);
    // A first screen camera that clears the whole frame makes a clear of our own a second
    // full pass, which a software GL pays for in full.
    const Camera* first = nullptr;
    for (const Camera* camera : cameras)
        if (camera->targetTexture.empty()) {
            first = camera;
            break;
        }
    // A first camera that covers, say, only the left half would leave the other half with the last
    // frame's pixels.
    if (!first || !CoversFrame(*first, width, height)) {
        glClearColor(0, 0, 0, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // A clear still pending from the last drawing found no later camera that needed it.
    pendingDepthClear_.reset();
    for (const Camera* camera : cameras) {
        if (!camera->targetTexture.empty()) continue;
        // Built a second time after the recording, because queue_ holds the items of one camera at
        // a time.
        queue_.BuildFor(*camera);
        DrawCamera(*camera, false);
        ++stats_.cameras;
    }
    // The cameras have left their own viewports behind, while the interface is laid out over the
    // whole frame.
    glViewport(0, 0, width, height);
    DrawInterface(0, interfaceEnd);
}

// Returns the index just after the last quad that covers the whole frame, or 0 if there is none.
// Six indices are taken as one quad and measured by their bounding box; a quad at indices 12 to 17
// gives 18. Colour is not looked at, so a full background counts as well. Clipped commands are
// skipped, as their clip could cut the quad short.
size_t GlRenderer::ModalSplit(int width, int height) const {
    size_t split = 0;
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    for (const UiDrawCmd& cmd : uiList_.commands) {
        if (cmd.clip) continue;
        const size_t end =
            std::min<size_t>(size_t{cmd.firstIndex} + cmd.indexCount, uiList_.indices.size());
        for (size_t q = cmd.firstIndex; q + 6 <= end; q += 6) {
            float x0 = w, y0 = h, x1 = 0, y1 = 0;
            for (size_t k = q; k < q + 6; ++k) {
                const Vector2 p = uiList_.vertices[uiList_.indices[k]].position;
                x0 = std::min(x0, p.x);
                y0 = std::min(y0, p.y);
                x1 = std::max(x1, p.x);
                y1 = std::max(y1, p.y);
            }
            if (x0 <= 0 && y0 <= 0 && x1 >= w && y1 >= h) split = q + 6;
        }
    }
    return split;
}

// Rounds outwards, so that a partly touched pixel is redrawn, and then cuts to the frame: 10.2 to
// 20.7 becomes x 10 with a width of 11. An empty result stands for the whole frame, not for no
// work.
std::optional<GlRenderer::PixelRect> GlRenderer::ChangedPart(const FrameInputs::Box& box, int width,
                                                             int height) {
    const GLint x0 = static_cast<GLint>(std::max(std::floor(box.x0), 0.0f));
    const GLint y0 = static_cast<GLint>(std::max(std::floor(box.y0), 0.0f));
    const GLint x1 = static_cast<GLint>(std::min(std::ceil(box.x1), static_cast<float>(width)));
    const GLint y1 = static_cast<GLint>(std::min(std::ceil(box.y1), static_cast<float>(height)));
    // Nothing or everything changed: the whole frame is drawn.
    if (x1 <= x0 || y1 <= y0 || (x0 == 0 && y0 == 0 && x1 == width && y1 == height))
        return std::nullopt;
    return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

// Cuts the rectangle to damage_ while a part is redrawn: 0 to 100 against a damage of 80 to 130
// leaves 80 to 100. Rectangles that do not meet get size 0, which draws nothing, since GL rejects
// a negative size.
void GlRenderer::Scissor(const PixelRect& r) {
    PixelRect s = r;
    if (damage_) {
        const GLint x0 = std::max(r.x, damage_->x), y0 = std::max(r.y, damage_->y);
        const GLint x1 = std::min(r.x + r.w, damage_->x + damage_->w);
        const GLint y1 = std::min(r.y + r.h, damage_->y + damage_->h);
        s = {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(s.x, s.y, s.w, s.h);
}

// Unclipped drawing still has to stay inside the damage, as pixels outside it are kept and would
// be blended over twice.
void GlRenderer::NoScissor() {
    if (damage_)
        Scissor(*damage_);
    else
        glDisable(GL_SCISSOR_TEST);
}

// Copies colour between equal places of two targets. The scissor would cut the blit, so it is
// switched off and the caller has to set its own again. On return the destination is bound for
// both reading and drawing.
void GlRenderer::CopyPart(GLuint from, GLuint to, const PixelRect& r) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(r.x, r.y, r.x + r.w, r.y + r.h, r.x, r.y, r.x + r.w, r.y + r.h,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, to);
}

void GlRenderer::CopyFrame(GLuint from, GLuint to, int width, int height) {
    CopyPart(from, to, {0, 0, width, height});
}

void GlRenderer::Present(const PresentArea& area, int width, int height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A clip left by the interface would cut both the margins' clear and the copy.
    glDisable(GL_SCISSOR_TEST);
    // The margins are cleared only if the picture leaves some of the window free. An 800-wide
    // picture at x 100 in a 1000-wide window leaves 100 pixels on each side.
    if (area.x > 0 || area.y > 0 || width < area.windowWidth || height < area.windowHeight) {
        glViewport(0, 0, area.windowWidth, area.windowHeight);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(area.margin.r, area.margin.g, area.margin.b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBlitFramebuffer(0, 0, width, height, area.x, area.y, area.x + width, area.y + height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// Reads the offscreen picture, so it works without a present area. Before the first drawn frame it
// returns false and leaves the arguments untouched.
bool GlRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!drewFrame_) return false;
    width = frame_.width;
    height = frame_.height;
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    rgba.resize(bottomUp.size());
    // GL returns the bottom row first and the result starts at the top: row 0 is taken from row
    // height - 1.
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomUp.begin() +
                        static_cast<std::ptrdiff_t>(row * static_cast<size_t>(height - 1 - y)),
                    row, rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)));
    // The screen is opaque, whatever alpha the cameras cleared to.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

// Rounds the edges, not the size, so that neighbouring viewports share an edge: 0 to 100.5 and
// 100.5 to 200 become 0 to 101 and 101 to 200. For a texture y is counted from the other end; a
// height of 64 at y 0 in a 256-high target starts at 192.
GlRenderer::PixelRect GlRenderer::PixelRectOf(const Camera& camera, bool intoTexture) const {
    const Rect r = camera.pixelRect();
    const GLint x = static_cast<GLint>(std::lround(r.x));
    GLint y = static_cast<GLint>(std::lround(r.y));
    const GLsizei w = static_cast<GLsizei>(std::lround(r.x + r.width)) - x;
    const GLsizei h = static_cast<GLsizei>(std::lround(r.y + r.height)) - y;
    // A render texture keeps its top row first, as textures do: its picture is drawn
    // upside down, the viewport included.
    if (intoTexture) y = static_cast<GLint>(std::lround(camera.TargetSize().y)) - (y + h);
    return {x, y, w, h};
}

// Skybox counts as clearing colour because DrawCamera fills it with the background colour just
// like SolidColor.
bool GlRenderer::CoversFrame(const Camera& camera, int width, int height) const {
    const bool clearsColour = camera.clearFlags == Camera::ClearFlags::SolidColor ||
                              camera.clearFlags == Camera::ClearFlags::Skybox;
    return clearsColour && camera.targetTexture.empty() &&
           PixelRectOf(camera, false).Contains({0, 0, width, height});
}

// Carries out a depth clear that an empty camera left behind. It is dropped if ownClear, the area
// the next camera clears itself, contains it.
void GlRenderer::ClearPendingDepth(const PixelRect* ownClear) {
    if (!pendingDepthClear_) return;
    const PixelRect p = *pendingDepthClear_;
    pendingDepthClear_.reset();
    if (ownClear && ownClear->Contains(p)) return;
    Scissor(p);
    // Clearing depth obeys the depth mask, so writing has to be on.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

// Draws what queue_ holds, so the caller must have built it for this camera. The order is clear,
// opaque meshes, transparent meshes, texts, particles.
void GlRenderer::DrawCamera(const Camera& camera, bool intoTexture) {
    const PixelRect rect = PixelRectOf(camera, intoTexture);
    const auto [x, y, w, h] = rect;
    if (w <= 0 || h <= 0) return;
    const bool nothingToDraw = queue_.opaque().empty() && queue_.transparent().empty() &&
                               queue_.texts().empty() && queue_.particles().empty();
    const bool clearsDepth = camera.clearFlags != Camera::ClearFlags::Nothing;
    if (!intoTexture) {
        const bool clearsOnlyDepth = camera.clearFlags == Camera::ClearFlags::Depth;
        // With nothing to draw and no colour to clear, such a camera leaves no visible trace, so
        // its pass is put off or skipped. Texture targets do not take part, as the pending area
        // refers to the screen's depth buffer.
        if (nothingToDraw && (clearsOnlyDepth || !clearsDepth)) {
            // Its depth clear matters only to a later camera that draws without one.
            if (clearsOnlyDepth) {
                // Only one area can be pending. If the new one contains the old it simply replaces
                // it; if not, the old one is cleared now.
                if (pendingDepthClear_ && !rect.Contains(*pendingDepthClear_))
                    ClearPendingDepth(nullptr);
                pendingDepthClear_ = rect;
            }
            return;
        }
        // This camera may test against the depth buffer, so a pending clear can wait no longer.
        ClearPendingDepth(clearsDepth ? &rect : nullptr);
    }
    glViewport(x, y, w, h);
    Scissor(rect);
    const Color bg = camera.backgroundColor;
    switch (camera.clearFlags) {
        case Camera::ClearFlags::Skybox:
        case Camera::ClearFlags::SolidColor:
            glClearColor(bg.r, bg.g, bg.b, bg.a);
            glDepthMask(GL_TRUE);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case Camera::ClearFlags::Depth:
            glDepthMask(GL_TRUE);
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case Camera::ClearFlags::Nothing:
            break;
    }

    const Matrix4x4 view = camera.ViewMatrix();
    Matrix4x4 projection = camera.ProjectionMatrix(camera.aspect());
    if (intoTexture) projection = FlipY(projection);
    const Matrix4x4 viewProjection = projection * view;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    meshProgram_.Use();
    glUniformMatrix4fv(meshProgram_.Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m);
    glUniformMatrix4fv(meshProgram_.Uniform("uView"), 1, GL_FALSE, view.m);
    glUniform3f(meshProgram_.Uniform("uToLight"), toLight_.x, toLight_.y, toLight_.z);
    glUniform3f(meshProgram_.Uniform("uLightColor"), lightColor_.r, lightColor_.g, lightColor_.b);
    const Color ambient = RenderSettings::ambientLight;
    glUniform3f(meshProgram_.Uniform("uAmbient"), ambient.r, ambient.g, ambient.b);
    SetFogUniforms(meshProgram_, true);

    // Opaque meshes write depth and need no blending. What follows is still tested against that
    // depth but does not write it, so one translucent thing does not cut holes into another.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    DrawMeshes(queue_.opaque(), intoTexture);
    glEnable(GL_BLEND);
    SetBlend(false);
    glDepthMask(GL_FALSE);
    DrawMeshes(queue_.transparent(), intoTexture);

    // Texts and particles are flat quads seen from either side, so the reversed winding of an
    // upside-down target does not matter for them.
    glDisable(GL_CULL_FACE);
    DrawTexts(viewProjection, view);
    DrawParticles(camera, viewProjection, view);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
}

// Writes the data of all items into one buffer and then draws each stretch of neighbours that
// share mesh and mirroring with one instanced call. Only neighbours are joined, which keeps the
// queue's order: meshes A, A, B, A take three calls.
void GlRenderer::DrawMeshes(const std::vector<RenderQueue::MeshItem>& items, bool flipped) {
    if (items.empty()) return;
    instanceData_.resize(items.size() * kInstanceFloats);
    for (size_t i = 0; i < items.size(); ++i) {
        const RenderQueue::MeshItem& item = items[i];
        float* d = instanceData_.data() + i * kInstanceFloats;
        std::copy_n(item.model.m, 16, d);
        d[16] = item.tint.r;
        d[17] = item.tint.g;
        d[18] = item.tint.b;
        d[19] = item.tint.a;
        d[20] = item.emissiveBoost;
        d[21] = item.lit ? 1.0f : 0.0f;
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)),
                 instanceData_.data(), GL_STREAM_DRAW);
    for (size_t i = 0; i < items.size();) {
        size_t j = i + 1;
        while (j < items.size() && items[j].mesh == items[i].mesh &&
               items[j].mirrored == items[i].mirrored)
            ++j;
        const GlMeshCache::Entry& entry = meshes_.Get(items[i].mesh, drawnFrames_);
        if (entry.indexCount > 0) {
            glBindVertexArray(entry.vao);
            // The pointers below take their buffer from this binding, and uploading a new mesh in
            // Get binds a different one.
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
            // GLES 3.0 has no first-instance argument for this draw, so the pointers are moved
            // instead: a stretch starting at item 2 reads from byte 176.
            const size_t base = i * kInstanceStride;
            for (GLuint column = 0; column < 4; ++column)
                glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                                      Offset(base + column * 16));
            glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, kInstanceStride, Offset(base + 64));
            glVertexAttribPointer(9, 2, GL_FLOAT, GL_FALSE, kInstanceStride, Offset(base + 80));
            // Front faces wind clockwise on screen; a mirrored model or an upside-down
            // target turns them around.
            glFrontFace(flipped != items[i].mirrored ? GL_CCW : GL_CW);
            const GLsizei instances = static_cast<GLsizei>(j - i);
            glDrawElementsInstanced(GL_TRIANGLES, entry.indexCount, GL_UNSIGNED_INT, nullptr,
                                    instances);
            CountDraw(static_cast<int64_t>(entry.indexCount / 3) * instances);
        }
        i = j;
    }
    glBindVertexArray(0);
}

void GlRenderer::DrawTexts(const Matrix4x4& viewProjection, const Matrix4x4& view) {
    struct Laid {
        const RenderQueue::TextItem* item;
        const TextMesh::Glyphs* glyphs;
    };
    // Laying one text out may grow the atlas, which moves the texture coordinates of texts
    // laid out before it: all are laid out first, and those are then laid out again.
    for (const RenderQueue::TextItem& item : queue_.texts()) item.text->glyphs();
    // The pointers refer to results kept inside the text components, so they hold as long as no
    // text is laid out again before the vertices are written.
    std::vector<Laid> laid;
    for (const RenderQueue::TextItem& item : queue_.texts()) {
        const TextMesh::Glyphs& g = item.text->glyphs();
        if (g.atlas && !g.quads.empty()) laid.push_back({&item, &g});
    }
    if (laid.empty()) return;
    // Texts of one atlas go together: one draw each.
    std::stable_sort(laid.begin(), laid.end(), [](const Laid& a, const Laid& b) {
        return a.glyphs->atlas->id() < b.glyphs->atlas->id();
    });
    quadData_.clear();
    std::vector<QuadRun> runs;
    for (const Laid& l : laid) {
        const Texture* atlas = l.glyphs->atlas;
        const int mode = ModeFor(atlas, l.glyphs->sdf);
        // Quads are appended in draw order, so a run needs just its first quad and a count; a new
        // one starts where the texture or the mode changes.
        if (runs.empty() || runs.back().texture != atlas || runs.back().mode != mode)
            runs.push_back({atlas, mode, false, quadData_.size() / 4, 0});
        const Color c = l.item->text->color;
        const uint8_t colour[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
        for (const TextMesh::Quad& q : l.glyphs->quads) {
            for (int k = 0; k < 4; ++k) {
                // Corners are moved to world space here, not in the shader, so texts of different
                // objects can share one draw.
                const Vector3 p = l.item->model.MultiplyPoint({q.corners[k].x, q.corners[k].y, 0});
                quadData_.push_back({{p.x, p.y, p.z},
                                     {q.uvs[k].x, q.uvs[k].y},
                                     {colour[0], colour[1], colour[2], colour[3]}});
            }
            ++runs.back().quadCount;
        }
    }
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    DrawQuadRuns(runs, viewProjection, view, true);
}

void GlRenderer::DrawParticles(const Camera& camera, const Matrix4x4& viewProjection,
                               const Matrix4x4& view) {
    // A copy, because the sort below must not reorder the queue itself.
    std::vector<const ParticleSystem*> systems = queue_.particles();
    if (systems.empty()) return;
    // Blended ones first, so the added glow lands on top of them.
    std::stable_sort(systems.begin(), systems.end(),
                     [](const ParticleSystem* a, const ParticleSystem* b) {
                         return a->blend == ParticleSystem::Blend::Alpha &&
                                b->blend != ParticleSystem::Blend::Alpha;
                     });
    // The camera's own right and up axes span the quads, so each particle lies parallel to the
    // view plane however the camera is turned.
    const Quaternion facing = camera.transform()->rotation();
    const Vector3 right = facing * Vector3::right(), up = facing * Vector3::up();
    // Textures keep their top row first, so v is 1 at the bottom corners and 0 at the top ones.
    const Vector2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    quadData_.clear();
    std::vector<QuadRun> runs;
    for (const ParticleSystem* s : systems) {
        const bool additive = s->blend == ParticleSystem::Blend::Additive;
        if (runs.empty() || runs.back().additive != additive)
            runs.push_back({particleDot_.get(), kCoverage, additive, quadData_.size() / 4, 0});
        for (const ParticleSystem::Particle& p : s->particles()) {
            const float half = s->SizeOf(p) / 2;
            const Color c = s->ColorOf(p);
            const uint8_t colour[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
            const Vector3 corners[4] = {
                p.position - (right + up) * half, p.position + (right - up) * half,
                p.position + (right + up) * half, p.position - (right - up) * half};
            for (int k = 0; k < 4; ++k)
                quadData_.push_back({{corners[k].x, corners[k].y, corners[k].z},
                                     {uvs[k].x, uvs[k].y},
                                     {colour[0], colour[1], colour[2], colour[3]}});
            ++runs.back().quadCount;
        }
    }
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    DrawQuadRuns(runs, viewProjection, view, true);
}

void GlRenderer::DrawQuadRuns(const std::vector<QuadRun>& runs, const Matrix4x4& viewProjection,
                              const Matrix4x4& view, bool fog) {
    if (quadData_.empty()) return;
    const size_t quads = quadData_.size() / 4;
    glBindVertexArray(quadVao_);
    // Has to follow the binding above: a grown index buffer is bound into whichever vertex array
    // is current.
    EnsureQuadIndices(quads);
    glBindBuffer(GL_ARRAY_BUFFER, quadVertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadData_.size() * sizeof(QuadVertex)),
                 quadData_.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (const QuadRun& run : runs) {
        // A particle system without live particles can still have opened a run.
        if (run.quadCount == 0) continue;
        UseQuadProgram(run.mode, run.additive, fog, viewProjection, view);
        textures_.Bind(run.texture, drawnFrames_);
        SetBlend(run.additive);
        // Each quad takes six 4-byte indices, so a run starting at quad 10 begins at byte 240.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quadCount * 6), GL_UNSIGNED_INT,
                       Offset(run.firstQuad * 6 * sizeof(uint32_t)));
        CountDraw(static_cast<int64_t>(run.quadCount) * 2);
    }
    glBindVertexArray(0);
}

// Draws the part of the interface between two positions in the index list. A frame with a dimming
// popup calls it for the part up to the split and again for the rest, and a range that is empty
// draws nothing.
void GlRenderer::DrawInterface(size_t from, size_t to) {
    const int width = frame_.width, height = frame_.height;
    to = std::min(to, uiList_.indices.size());
    if (uiList_.commands.empty() || uiList_.vertices.empty() || from >= to) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    SetBlend(false);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVertices_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(uiList_.vertices.size() * sizeof(UiVertex)),
                 uiList_.vertices.data(), GL_STREAM_DRAW);
    // Lands in the interface's index buffer because its vertex array is bound.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(uiList_.indices.size() * sizeof(uint32_t)),
                 uiList_.indices.data(), GL_STREAM_DRAW);
    // Maps frame pixels to clip space with y upwards: in an 800-wide frame x 0 becomes -1, 400
    // becomes 0 and 800 becomes 1.
    Matrix4x4 pixels;
    pixels.m[0] = 2.0f / static_cast<float>(width);
    pixels.m[5] = 2.0f / static_cast<float>(height);
    pixels.m[12] = -1;
    pixels.m[13] = -1;
    glActiveTexture(GL_TEXTURE0);
    // Matches no mode, so the first command drawn sets up its program. Later ones do so only on a
    // change, as the matrix is the same for the whole list.
    int lastMode = -1;
    const size_t indexCount = uiList_.indices.size();
    for (const UiDrawCmd& cmd : uiList_.commands) {
        if (cmd.indexCount == 0 || cmd.firstIndex >= indexCount) continue;
        const GLsizei whole =
            static_cast<GLsizei>(std::min<size_t>(cmd.indexCount, indexCount - cmd.firstIndex));
        // Of a command split between the kept layer and what lies over it, its part here.
        const size_t first = std::max<size_t>(cmd.firstIndex, from);
        // A command with indices 12 to 29 and a split of 18 draws 12 to 17 in the first call and
        // 18 to 29 in the second.
        const size_t end =
            std::min<size_t>(size_t{cmd.firstIndex} + static_cast<size_t>(whole), to);
        if (first >= end) continue;
        const GLsizei count = static_cast<GLsizei>(end - first);
        if (cmd.clip) {
            // The clip is widened to whole pixels: 10.4 to 20.2 becomes 10 to 21. One without any
            // area skips the command.
            const GLint cx = static_cast<GLint>(std::floor(cmd.clipRect.x));
            const GLint cy = static_cast<GLint>(std::floor(cmd.clipRect.y));
            const GLint cw =
                static_cast<GLint>(std::ceil(cmd.clipRect.x + cmd.clipRect.width)) - cx;
            const GLint ch =
                static_cast<GLint>(std::ceil(cmd.clipRect.y + cmd.clipRect.height)) - cy;
            if (cw <= 0 || ch <= 0) continue;
            Scissor({cx, cy, cw, ch});
        } else {
            NoScissor();
        }
        // Plain opaque colour needs neither the texture nor the blend.
        const bool opaque = !cmd.texture && Opaque(uiList_, cmd.firstIndex, whole);
        // Judged by the whole command, so both parts of a split one are drawn with the same blend
        // state.
        if (opaque)
            glDisable(GL_BLEND);
        else
            glEnable(GL_BLEND);
        if (const int mode = ModeFor(cmd.texture, cmd.sdfText); mode != lastMode) {
            UseQuadProgram(mode, false, false, pixels, Matrix4x4{});
            lastMode = mode;
        }
        textures_.Bind(cmd.texture, drawnFrames_);
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, Offset(first * sizeof(uint32_t)));
        CountDraw(count / 3);
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

GlProgram& GlRenderer::QuadProgram(int mode, bool additive, bool fog) {
    // Four slots per mode, plus 2 for additive and 1 for fog: mode 2 with both is slot 11. A slot
    // is built on first use, and one that failed stays invalid without being tried again.
    GlProgram& program =
        quadPrograms_[static_cast<size_t>(mode * 4 + (additive ? 2 : 0) + (fog ? 1 : 0))];
    if (!program.valid() && !program.tried()) {
        const std::string name =
            "quad " + std::to_string(mode) + (additive ? " added" : "") + (fog ? " fogged" : "");
        program.Build(name.c_str(), glsl::VertexSource(glsl::kQuadVertex).c_str(),
                      glsl::QuadFragmentSource(mode, additive, fog).c_str());
    }
    return program;
}

void GlRenderer::UseQuadProgram(int mode, bool additive, bool fog, const Matrix4x4& viewProjection,
                                const Matrix4x4& view) {
    // With fog switched off in the settings the build without fog is used, even for quads that ask
    // for it.
    const bool fogged = fog && RenderSettings::fog;
    GlProgram& program = QuadProgram(mode, additive, fogged);
    program.Use();
    glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m);
    glUniformMatrix4fv(program.Uniform("uView"), 1, GL_FALSE, view.m);
    // Texture unit 0, which the callers make active before they bind the texture.
    glUniform1i(program.Uniform("uTexture"), 0);
    SetFogUniforms(program, fogged);
}

// Sets values on the program in use, so Use must come first. The third number of uFog switches fog
// on or off, which the mesh program relies on because it has a single build. Where a build lacks
// these uniforms their location is -1, and GL ignores the call.
void GlRenderer::SetFogUniforms(GlProgram& program, bool fog) {
    const bool on = fog && RenderSettings::fog;
    glUniform3f(program.Uniform("uFog"), RenderSettings::fogStartDistance,
                RenderSettings::fogEndDistance, on ? 1.0f : 0.0f);
    const Color c = RenderSettings::fogColor;
    glUniform3f(program.Uniform("uFogColor"), c.r, c.g, c.b);
}

void GlRenderer::EnsureQuadIndices(size_t quads) {
    // Bound with the quad vertex array, which keeps the index buffer.
    if (quads <= quadIndexCapacity_) return;
    // Doubling keeps rebuilds rare while the number of quads grows: 3000 quads from an empty
    // buffer go through 1024 and 2048 to 4096.
    size_t capacity = std::max<size_t>(quadIndexCapacity_ * 2, 1024);
    while (capacity < quads) capacity *= 2;
    std::vector<uint32_t> indices;
    indices.reserve(capacity * 6);
    // Two triangles per quad over its four corners in order; quad 1 becomes 4, 5, 6 and 4, 6, 7.
    // The pattern does not depend on the quads' content, so the buffer is refilled only when it
    // grows.
    for (uint32_t q = 0; q < capacity; ++q)
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + k);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    quadIndexCapacity_ = capacity;
}

void GlRenderer::CountDraw(int64_t triangles) {
    ++stats_.drawCalls;
    stats_.triangles += triangles;
}

}  // namespace engine
