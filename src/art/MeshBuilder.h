// Part builders for the low-poly models: boxes, roofs, turned shapes, beams, windows, trees.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "art/ArtRandom.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace art {

using engine::Color;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

// A colour from 0..255 channels, as palettes are written.
constexpr Color Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }
// The colour darkened (k < 1) or lightened (k > 1), alpha kept.
inline Color Shade(Color c, float k) {
    return {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), c.a};
}
inline Color Mix(Color a, Color b, float t) { return Color::LerpUnclamped(a, b, t); }

// What a face is painted with: its colour and how much it glows (lit windows, fires, neon).
struct Paint {
    Color color;
    float glow = 0;
    Paint(Color c, float g = 0) : color(c), glow(g) {}
};

// The sides of a box, for details that go on some of them: front −z, right +x, back +z,
// left −x.
enum Side : int { kFront = 1, kRight = 2, kBack = 4, kLeft = 8, kAllSides = 15 };

enum class TreeKind { Round, Conifer, Palm, Cypress };
enum class WindowShape { Rect, Arched, Band };

// Builds one mesh out of parts. Each part is given in the current frame: its "base" is the
// centre of its bottom, y is up. Nothing is ever seen from below, so parts leave out the
// faces that look straight down. The builder owns the model's random source, seeded from
// what the model shows, so that a model is the same every time it is built.
class MeshBuilder {
public:
    MeshBuilder(engine::Mesh& mesh, uint64_t seed);

    ArtRandom& Random() { return random_; }

    // A nested placement of parts that lasts as long as the object.
    class Frame {
    public:
        Frame(MeshBuilder& b, Vector3 offset, float yawDegrees = 0, Vector3 scale = Vector3::one());
        Frame(MeshBuilder& b, Vector3 offset, Quaternion rotation, Vector3 scale = Vector3::one());
        ~Frame();
        Frame(const Frame&) = delete;
        Frame& operator=(const Frame&) = delete;

    private:
        MeshBuilder& b_;
    };

    // Faces: corners in winding order, or turned so that they face away from inside.
    void Face(std::initializer_list<Vector3> corners, const Paint& p);
    void Face(const std::vector<Vector3>& corners, const Paint& p);
    void FaceAway(std::initializer_list<Vector3> corners, const Paint& p, Vector3 inside);
    void FaceAway(const std::vector<Vector3>& corners, const Paint& p, Vector3 inside);

    // Solids.
    void Box(Vector3 base, Vector3 size, const Paint& side);
    void Box(Vector3 base, Vector3 size, const Paint& side, const Paint& top);
    // A rectangular frustum: pyramids (top 0 × 0), hip roofs (top (sx − sz) × 0), ziggurat
    // steps, plinths, mansards. shift moves the top against the bottom.
    void Taper(Vector3 base, Vector2 bottom, Vector2 top, float h, const Paint& side,
               const Paint& cap, Vector2 shift = {});
    // A slab with its top edge bevelled: plots, cell tiles, grounds.
    void Slab(Vector3 base, Vector2 size, float h, float bevel, const Paint& top,
              const Paint& side);
    // A convex outline in the x–z plane stood up h high (bastions, wedge-shaped blocks).
    void Prism(Vector3 base, const std::vector<Vector2>& outline, float h, const Paint& side,
               const Paint& cap);
    // A regular prism, frustum or cone (rTop 0) with `sides` faces.
    void Cylinder(Vector3 base, float rBottom, float rTop, float h, int sides, const Paint& side,
                  const Paint& cap, float phaseDegrees = 0);
    void Cone(Vector3 base, float r, float h, int sides, const Paint& p, float phaseDegrees = 0);
    // A turned shape: profile points (radius, height) from the bottom up. A band takes the
    // paint of its index (the last paint for the rest, and for the top cap). jitter moves
    // each corner in or out by up to that fraction: rocks, hills, mounds.
    void Lathe(Vector3 base, const std::vector<Vector2>& profile, int sides,
               const std::vector<Paint>& bands, bool capTop, float phaseDegrees = 0,
               float jitter = 0);
    void Dome(Vector3 base, float r, float h, int sides, int rings, const Paint& p,
              float phaseDegrees = 0);
    void Sphere(Vector3 center, float r, int sides, int rings, const Paint& p);
    // A flat ring (walls, rims, reactor rings, stadium stands).
    void Ring(Vector3 base, float rOuter, float rInner, float h, int sides, const Paint& p,
              float phaseDegrees = 0);
    // A pitched roof, ridge along x, eaves at ±sz/2.
    void Gable(Vector3 base, float sx, float sz, float h, const Paint& roof, const Paint& ends);
    // A convex outline in the x–y plane (y up from base), extruded along z, centred.
    void Extrude(Vector3 base, const std::vector<Vector2>& outline, float depth, const Paint& caps,
                 const Paint& sides);
    // A square beam from a to b: posts, stilts, ladders, cables, lattices.
    void Beam(Vector3 a, Vector3 b, float thickness, const Paint& p);
    // An octahedron: gems, puffs of smoke, rough stones.
    void Octa(Vector3 center, Vector3 radii, const Paint& p);

    // Details.
    // Window panes on the sides of a box (base, size): `rows` of `cols` panes, the first row
    // at height y0, rows rowH apart, each pane fillW × fillH of its slot.
    void Windows(Vector3 base, Vector3 size, int rows, int cols, float y0, float rowH, float fillW,
                 float fillH, const Paint& p, int sides = kAllSides,
                 WindowShape shape = WindowShape::Rect);
    // One opening on a side of a box (a door, an arch), centred at `along` on that side.
    void Opening(Vector3 base, Vector3 size, int side, float along, float w, float h,
                 const Paint& p, WindowShape shape = WindowShape::Rect, float y0 = 0);
    // A round arch over an opening `width` wide and `height` high to its crown, depth along z.
    void Arch(Vector3 base, float width, float height, float depth, float thickness, const Paint& p,
              int segments = 5);
    void Tree(Vector3 base, float h, TreeKind kind, const Paint& leaves, const Paint& trunk);
    void Fence(Vector3 a, Vector3 b, int posts, float h, const Paint& p);
    // A ladder from foot to top, `width` wide.
    void Ladder(Vector3 foot, Vector3 top, float width, int rungs, const Paint& p);
    void Flag(Vector3 base, float poleH, float size, const Paint& pole, const Paint& cloth);
    // A mast whose beacon's tip is h above base.
    void Antenna(Vector3 base, float h, const Paint& mast, const Paint& beacon);
    // Puffs of smoke rising `height` above base.
    void Smoke(Vector3 base, float height, int puffs, const Paint& p);

private:
    Vector3 ToMesh(Vector3 local) const { return stack_.back().MultiplyPoint(local); }
    void Emit(std::vector<Vector3> corners, const Paint& p, bool reverse);
    void Loft(const std::vector<std::vector<Vector3>>& rings, const std::vector<Paint>& bands,
              bool capTop, bool split);

    engine::Mesh& mesh_;
    ArtRandom random_;
    std::vector<engine::Matrix4x4> stack_;
};

}  // namespace art
