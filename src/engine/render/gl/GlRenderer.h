// The GL ES 3 renderer: one implementation for the desktop (GL ES 3.0) and the browser (WebGL 2).
#pragma once

#include <GLES3/gl3.h>

#include <array>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Texture.h"
#include "engine/render/FrameInputs.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Camera;

// Draws what the scene holds: every enabled camera by depth (its clear, then the solid
// meshes, the see-through ones back to front, the 3D texts and the particles), then the
// interface from InterfaceDrawListSource over everything, clipped where masks say so and
// with glyphs from signed-distance atlases.
//
// Only GL ES 3.0 core calls that WebGL 2 also has are used: no extensions, no desktop GL.
// The frame is drawn into a framebuffer of the renderer's own and copied to the window when
// presenting, so that it can always be read back (screenshots, the headless driver's `shot`)
// and so that a hidden window needs no visible surface. Copies of one mesh are one instanced
// draw; texts share one draw per atlas, particles one per blend mode, and the interface one
// per command of its list.
//
// Textures sampled by the interface have their first row at v = 0 (the top of the picture,
// as Texture stores it); render textures are drawn upside down to match.
//
// A picture that would come out the same as the last one is kept instead of drawn again
// (FrameInputs): the screen while its cameras, what they see and the interface are unchanged,
// and a render texture while its camera and what that sees are. A still board or an open
// popup then costs the recording and the copy to the window, not a software GL's fill.
class GlRenderer final : public Renderer {
public:
    // Needs the GL ES 3 context current; it must stay current while the renderer lives.
    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // False when the shaders did not build (the log says why); frames then stay black.
    bool valid() const { return meshProgram_.valid() && quadPrograms_[kPlainQuad].valid(); }
    // Where RenderFrame also copies each frame into the window's framebuffer: at (x, y) of a
    // window of that size in pixels, the rest of the window cleared to the margin colour.
    // Without one, frames stay in the renderer's own framebuffer.
    struct PresentArea {
        int windowWidth = 0, windowHeight = 0;
        int x = 0, y = 0;
        Color margin = Color::black();
    };
    void set_presentArea(std::optional<PresentArea> area) { presentArea_ = area; }

    void RenderFrame(int width, int height) override;
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
    // Forgets the kept pictures: the next frame is drawn in full (benchmarks of the drawing).
    void Invalidate();

private:
    struct QuadVertex {
        float position[3];
        float uv[2];
        uint8_t color[4];
    };
    struct QuadRun {
        const Texture* texture;
        int mode;
        bool additive;
        size_t firstQuad, quadCount;
    };

    struct PixelRect {
        GLint x, y;
        GLsizei w, h;
        bool Contains(const PixelRect& o) const {
            return x <= o.x && y <= o.y && x + w >= o.x + o.w && y + h >= o.y + o.h;
        }
    };

    // Draws what queue_ holds, built for that camera.
    void DrawCamera(const Camera& camera, bool intoTexture);
    void DrawIntoTexture(const Camera& camera);
    // The screen's cameras and the interface's triangles up to interfaceEnd (an index).
    void DrawScreen(const std::vector<Camera*>& cameras, int width, int height,
                    size_t interfaceEnd);
    // Where the interface's list splits into the layer under a popup that dims the whole
    // screen and what lies over it: the index just past the last quad covering the screen,
    // 0 when none does.
    size_t ModalSplit(int width, int height) const;
    static void CopyPart(GLuint from, GLuint to, const PixelRect& r);
    static void CopyFrame(GLuint from, GLuint to, int width, int height);
    // The frame's pixels within box; none when that is nothing or the whole frame.
    static std::optional<PixelRect> ChangedPart(const FrameInputs::Box& box, int width, int height);
    // Clips to r, within the part of the frame being drawn again; NoScissor clips to that
    // part alone (or not at all when the whole frame is drawn).
    void Scissor(const PixelRect& r);
    void NoScissor();
    uint64_t DrawingsOf(const Texture& texture) const;
    bool CoversFrame(const Camera& camera, int width, int height) const;
    PixelRect PixelRectOf(const Camera& camera, bool intoTexture) const;
    void ClearPendingDepth(const PixelRect* ownClear);
    void DrawMeshes(const std::vector<RenderQueue::MeshItem>& items, bool flipped);
    void DrawTexts(const Matrix4x4& viewProjection, const Matrix4x4& view);
    void DrawParticles(const Camera& camera, const Matrix4x4& viewProjection,
                       const Matrix4x4& view);
    void DrawQuadRuns(const std::vector<QuadRun>& runs, const Matrix4x4& viewProjection,
                      const Matrix4x4& view, bool fog);
    // The interface's triangles from index `from` up to `to` of uiList_.
    void DrawInterface(size_t from, size_t to);
    void Present(const PresentArea& area, int width, int height);
    // The quad program of that texture mode, blend and fog, built the first time it is asked
    // for; UseQuadProgram also makes it current with its uniforms set.
    GlProgram& QuadProgram(int mode, bool additive, bool fog);
    void UseQuadProgram(int mode, bool additive, bool fog, const Matrix4x4& viewProjection,
                        const Matrix4x4& view);
    void SetFogUniforms(GlProgram& program, bool fog);
    void EnsureQuadIndices(size_t quads);
    void CountDraw(int64_t triangles);

    // Quads of plain colour without blend added or fog.
    static constexpr size_t kPlainQuad = 3 * 4;
    GlProgram meshProgram_;
    std::array<GlProgram, 16> quadPrograms_;
    GlMeshCache meshes_;
    GlTextureCache textures_;
    RenderQueue queue_;
    GlTextureCache::Target frame_;
    GLuint instanceBuffer_ = 0;
    GLuint quadVao_ = 0, quadVertices_ = 0, quadIndices_ = 0;
    size_t quadIndexCapacity_ = 0;
    GLuint uiVao_ = 0, uiVertices_ = 0, uiIndices_ = 0;
    std::vector<float> instanceData_;
    std::vector<QuadVertex> quadData_;
    UiDrawList uiList_;
    std::unique_ptr<Texture> particleDot_;
    Vector3 toLight_;
    Color lightColor_;
    int64_t frameNumber_ = 0;
    // Counts the frames drawn, kept ones not: the caches forget by it, so that what a still
    // picture needs is not given back while it stands.
    int64_t drawnFrames_ = 0;
    // What the screen's picture in frame_ was drawn from, and which making of frame_ holds it.
    // The screen's picture is the layer (the cameras and the interface up to ModalSplit),
    // then what lies over it.
    FrameInputs screenFrom_, screenOver_, recording_, overLayer_;
    uint64_t screenMade_ = 0;
    FrameStats screenStats_;
    // The layer under a dimming popup, what it was drawn from and which making of it holds it.
    GlTextureCache::Target layer_;
    FrameInputs layerFrom_;
    uint64_t layerMade_ = 0;
    struct KeptTarget {
        FrameInputs from;
        uint64_t made = 0;
        uint64_t drawing = 0;  // which drawing of the renderer's it holds
        int64_t frame = 0;     // the last frame a camera drew or kept it
    };
    // By render texture id.
    std::unordered_map<uint64_t, KeptTarget> keptTargets_;
    uint64_t drawings_ = 0;
    std::optional<PresentArea> presentArea_;
    bool drewFrame_ = false;
    bool reportedError_ = false;
    // The depth clear of a camera that had nothing to draw, done only if a later camera
    // would draw over that depth without clearing it itself.
    std::optional<PixelRect> pendingDepthClear_;
    // The part of the kept picture drawn again this frame; none: the whole frame.
    std::optional<PixelRect> damage_;
};

}  // namespace engine
