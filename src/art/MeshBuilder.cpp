/*
 * Turns part descriptions into coloured polygons and hands them to one mesh. Boxes, tapers and
 * turned shapes become stacks of corner rings that Loft joins band by band; prisms, roofs, beams
 * and openings hand loose polygons to FaceAway, which finds their winding from a point inside the
 * part. Both routes end in Emit, which applies the top matrix of the frame stack and passes the
 * face to the mesh. Frame objects push and pop that stack, so they must end in the reverse order
 * of their creation. Some parts draw from the shared random source, so reordering calls can change
 * a model.
 */
#include "art/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

constexpr float kDeg = engine::Mathf::Deg2Rad;

// Adds up one term per edge, which gives a vector along the face normal, twice the face's area
// long, even if the corners are slightly out of plane. The sign follows the corner order: (1,-1),
// (-1,-1), (-1,1), (1,1) in x and z gives y = 8, which is up. A face without area gives zero.
Vector3 NewellNormal(const std::vector<Vector3>& c) {
    Vector3 n;
    for (size_t i = 0; i < c.size(); ++i) {
        const Vector3& p = c[i];
        const Vector3& q = c[(i + 1) % c.size()];
        n += Vector3{(p.y - q.y) * (p.z + q.z), (p.z - q.z) * (p.x + q.x),
                     (p.x - q.x) * (p.y + q.y)};
    }
    return n;
}

// Divides by the corner count, so the list must not be empty; FaceAway turns away short lists
// before it calls this.
Vector3 Centroid(const std::vector<Vector3>& c) {
    Vector3 s;
    for (const Vector3& p : c) s += p;
    return s / static_cast<float>(c.size());
}

// The triple product of the three axis vectors; the translation plays no part. A negative result
// means that the matrix mirrors, as a scale of (-1, 1, 1) does, and so reverses the winding of
// what it transforms.
float Determinant(const engine::Matrix4x4& m) {
    return Vector3::Dot(Vector3::Cross({m.m[0], m.m[1], m.m[2]}, {m.m[4], m.m[5], m.m[6]}),
                        {m.m[8], m.m[9], m.m[10]});
}

// The corners of a ring around the y axis, in the order that makes its faces look outward.
std::vector<Vector3> RingPoints(Vector3 base, float r, float y, int sides, float phaseDegrees) {
    std::vector<Vector3> ring;
    ring.reserve(static_cast<size_t>(sides));
    for (int j = 0; j < sides; ++j) {
        float a =
            (phaseDegrees + 360.0f * static_cast<float>(j) / static_cast<float>(sides)) * kDeg;
        // Minus the sine makes the ring run from +x towards -z, the same sense as the rectangle in
        // Taper. Loft relies on that order to get outward faces; a plus here would turn shapes
        // inside out.
        ring.push_back({base.x + r * std::cos(a), base.y + y, base.z - r * std::sin(a)});
    }
    return ring;
}

}  // namespace

// The mesh is held by reference and must outlive the builder. The matrix pushed here stays at the
// bottom of the stack, because ToMesh and the face methods read the top entry without checking for
// an empty stack.
MeshBuilder::MeshBuilder(engine::Mesh& mesh, uint64_t seed) : mesh_(mesh), random_(seed) {
    stack_.push_back(engine::Matrix4x4{});
}

MeshBuilder::Frame::Frame(MeshBuilder& b, Vector3 offset, float yawDegrees, Vector3 scale)
    : Frame(b, offset, Quaternion::Euler(0, yawDegrees, 0), scale) {}

MeshBuilder::Frame::Frame(MeshBuilder& b, Vector3 offset, Quaternion rotation, Vector3 scale)
    : b_(b) {
    // The new placement is multiplied on the right of the current one, so the offset is measured
    // along the enclosing frame's axes and in its scale.
    b_.stack_.push_back(b_.stack_.back() * engine::Matrix4x4::TRS(offset, rotation, scale));
}

MeshBuilder::Frame::~Frame() { b_.stack_.pop_back(); }

// Faces

void MeshBuilder::Emit(std::vector<Vector3> corners, const Paint& p, bool reverse) {
    for (Vector3& c : corners) c = ToMesh(c);
    if (reverse) std::reverse(corners.begin(), corners.end());
    // Taken after the transform, so for a tilted part it is the direction in the mesh that counts,
    // not which face was its bottom. The -0.99 limit drops faces within about 8 degrees of
    // straight down. A face without area has no direction to normalise, so it skips the test and
    // still goes to the mesh.
    Vector3 n = NewellNormal(corners);
    // A face that looks straight down is never seen: the camera is always above.
    if (n.sqrMagnitude() > 0 && n.normalized().y < -0.99f) return;
    mesh_.AddPolygon(corners.data(), corners.size(), p.color, p.glow);
}

void MeshBuilder::Face(std::initializer_list<Vector3> corners, const Paint& p) {
    Face(std::vector<Vector3>(corners), p);
}

void MeshBuilder::Face(const std::vector<Vector3>& corners, const Paint& p) {
    // A mirrored frame flips the winding, so the order is reversed once more to keep the face
    // looking the way the caller meant.
    Emit(corners, p, Determinant(stack_.back()) < 0);
}

void MeshBuilder::FaceAway(std::initializer_list<Vector3> corners, const Paint& p, Vector3 inside) {
    FaceAway(std::vector<Vector3>(corners), p, inside);
}

void MeshBuilder::FaceAway(const std::vector<Vector3>& corners, const Paint& p, Vector3 inside) {
    if (corners.size() < 3) return;
    Vector3 n = NewellNormal(corners);
    // The test runs in the part's own frame, so inside must be given in the same coordinates as
    // the corners. If inside lies in the plane of the face the product is zero and the given order
    // stands.
    bool inward = Vector3::Dot(n, Centroid(corners) - inside) < 0;
    // Two flips cancel out: an inward face in a mirrored frame is emitted as it stands, since the
    // mirror alone already turns it round.
    Emit(corners, p, inward != (Determinant(stack_.back()) < 0));
}

// Joins neighbouring rings with side faces. The rings must have equal corner counts, as hi is
// indexed by the size of lo, and bands must not be empty, as bands.size() - 1 would wrap round.
void MeshBuilder::Loft(const std::vector<std::vector<Vector3>>& rings,
                       const std::vector<Paint>& bands, bool capTop, bool split) {
    auto paintOf = [&bands](size_t k) -> const Paint& {
        return bands[std::min(k, bands.size() - 1)];
    };
    for (size_t k = 0; k + 1 < rings.size(); ++k) {
        const auto& lo = rings[k];
        const auto& hi = rings[k + 1];
        size_t n = lo.size();
        for (size_t j = 0; j < n; ++j) {
            size_t j1 = (j + 1) % n;
            // Four corners moved independently need not share a plane, so the quad is cut along
            // the diagonal from lo[j] to hi[j1] into two triangles, which are flat by nature.
            if (split) {
                Face({lo[j], lo[j1], hi[j1]}, paintOf(k));
                Face({lo[j], hi[j1], hi[j]}, paintOf(k));
            } else {
                Face({lo[j], lo[j1], hi[j1], hi[j]}, paintOf(k));
            }
        }
    }
    // The cap takes the last paint whatever the number of bands. That is why a two-ring shape can
    // pass {side, cap}: its single band uses the first and the cap uses the second.
    if (capTop && !rings.empty()) Face(rings.back(), bands.back());
}

// Solids

void MeshBuilder::Box(Vector3 base, Vector3 size, const Paint& side) {
    Box(base, size, side, side);
}

void MeshBuilder::Box(Vector3 base, Vector3 size, const Paint& side, const Paint& top) {
    Taper(base, {size.x, size.z}, {size.x, size.z}, size.y, side, top);
}

void MeshBuilder::Taper(Vector3 base, Vector2 bottom, Vector2 top, float h, const Paint& side,
                        const Paint& cap, Vector2 shift) {
    auto rect = [](Vector3 c, Vector2 s) {
        float hx = s.x / 2, hz = s.y / 2;
        // The corners run in the same sense as RingPoints, front edge first from +x to -x, so that
        // Loft's faces look outward.
        return std::vector<Vector3>{{c.x + hx, c.y, c.z - hz},
                                    {c.x - hx, c.y, c.z - hz},
                                    {c.x - hx, c.y, c.z + hz},
                                    {c.x + hx, c.y, c.z + hz}};
    };
    Loft({rect(base, bottom), rect({base.x + shift.x, base.y + h, base.z + shift.y}, top)},
         {side, cap}, true, false);
}

// The bevel is as wide as it is high, which makes a 45 degree edge. With h 0.3 and bevel 0.12 the
// box is 0.18 high and the taper above it loses 0.24 of its width, 0.12 on each side.
void MeshBuilder::Slab(Vector3 base, Vector2 size, float h, float bevel, const Paint& top,
                       const Paint& side) {
    Box(base, {size.x, h - bevel, size.y}, side);
    Taper(base + Vector3{0, h - bevel, 0}, size, {size.x - 2 * bevel, size.y - 2 * bevel}, bevel,
          side, top);
}

void MeshBuilder::Prism(Vector3 base, const std::vector<Vector2>& outline, float h,
                        const Paint& side, const Paint& cap) {
    if (outline.size() < 3) return;
    std::vector<Vector3> lo, hi;
    // The reference point for FaceAway is the average of the outline at half height. It lies
    // inside a convex outline, so the outline may run either way round; a concave one could get
    // sides turned the wrong way.
    Vector3 inside = base + Vector3{0, h / 2, 0};
    Vector3 centre;
    for (const Vector2& p : outline) {
        lo.push_back(base + Vector3{p.x, 0, p.y});
        hi.push_back(base + Vector3{p.x, h, p.y});
        centre += Vector3{p.x, 0, p.y} / static_cast<float>(outline.size());
    }
    inside += centre;
    for (size_t i = 0; i < outline.size(); ++i) {
        size_t i1 = (i + 1) % outline.size();
        FaceAway({lo[i], lo[i1], hi[i1], hi[i]}, side, inside);
    }
    FaceAway(hi, cap, inside);
}

void MeshBuilder::Cylinder(Vector3 base, float rBottom, float rTop, float h, int sides,
                           const Paint& side, const Paint& cap, float phaseDegrees) {
    // The radii reach to the corners, not to the flats. At rTop 0 the upper ring shrinks to one
    // point and the cap is left out.
    Loft({RingPoints(base, rBottom, 0, sides, phaseDegrees),
          RingPoints(base, rTop, h, sides, phaseDegrees)},
         {side, cap}, rTop > 0, false);
}

void MeshBuilder::Cone(Vector3 base, float r, float h, int sides, const Paint& p,
                       float phaseDegrees) {
    Cylinder(base, r, 0, h, sides, p, p, phaseDegrees);
}

void MeshBuilder::Lathe(Vector3 base, const std::vector<Vector2>& profile, int sides,
                        const std::vector<Paint>& bands, bool capTop, float phaseDegrees,
                        float jitter) {
    if (profile.size() < 2 || bands.empty()) return;
    std::vector<std::vector<Vector3>> rings;
    for (const Vector2& p : profile) {
        rings.push_back(RingPoints(base, p.x, p.y, sides, phaseDegrees));
        if (jitter > 0 && p.x > 0)
            for (Vector3& c : rings.back()) {
                // Scales the corner's distance from the axis and leaves its height alone, so a cap
                // stays flat. One number is drawn per corner of each ring that has a radius;
                // changing sides or the profile therefore shifts the later random values.
                float k = 1 + random_.Range(-jitter, jitter);
                c = {base.x + (c.x - base.x) * k, c.y, base.z + (c.z - base.z) * k};
            }
    }
    // Bands of a jittered shape are no longer flat quads.
    Loft(rings, bands, capTop && profile.back().x > 0, jitter > 0);
}

void MeshBuilder::Dome(Vector3 base, float r, float h, int sides, int rings, const Paint& p,
                       float phaseDegrees) {
    std::vector<Vector2> profile;
    for (int k = 0; k <= rings; ++k) {
        float a = 90.0f * kDeg * static_cast<float>(k) / static_cast<float>(rings);
        // The last radius is set to exactly 0 because the cosine of 90 degrees does not come out
        // as zero in floats. With two rings the points are (r, 0), (0.71r, 0.71h) and (0, h).
        profile.push_back({k == rings ? 0 : r * std::cos(a), h * std::sin(a)});
    }
    Lathe(base, profile, sides, {p}, false, phaseDegrees);
}

void MeshBuilder::Sphere(Vector3 center, float r, int sides, int rings, const Paint& p) {
    std::vector<Vector2> profile;
    for (int k = 0; k <= rings; ++k) {
        // Runs from pole to pole, -90 to 90 degrees, with both poles set to exactly 0. Heights are
        // shifted up by r, which the lowered base passed to Lathe takes back.
        float a = (-90.0f + 180.0f * static_cast<float>(k) / static_cast<float>(rings)) * kDeg;
        profile.push_back({(k == 0 || k == rings) ? 0 : r * std::cos(a), r + r * std::sin(a)});
    }
    Lathe({center.x, center.y - r, center.z}, profile, sides, {p}, false);
}

void MeshBuilder::Ring(Vector3 base, float rOuter, float rInner, float h, int sides, const Paint& p,
                       float phaseDegrees) {
    // The profile goes up the outside, across the top and down the inside. Going down reverses the
    // winding of the last band, which makes the inner wall face the axis.
    Lathe(base, {{rOuter, 0}, {rOuter, h}, {rInner, h}, {rInner, 0}}, sides, {p}, false,
          phaseDegrees);
}

void MeshBuilder::Gable(Vector3 base, float sx, float sz, float h, const Paint& roof,
                        const Paint& ends) {
    float hx = sx / 2, hz = sz / 2;
    Vector3 a = base + Vector3{-hx, 0, -hz}, b = base + Vector3{hx, 0, -hz};
    Vector3 e = base + Vector3{-hx, 0, hz}, f = base + Vector3{hx, 0, hz};
    Vector3 c = base + Vector3{hx, h, 0}, d = base + Vector3{-hx, h, 0};
    // A point within the roof, a third of the way up. It lets the two slopes be listed in opposite
    // windings and still both come out facing outward.
    Vector3 inside = base + Vector3{0, h / 3, 0};
    FaceAway({a, b, c, d}, roof, inside);
    FaceAway({e, f, c, d}, roof, inside);
    FaceAway({a, d, e}, ends, inside);
    FaceAway({b, c, f}, ends, inside);
}

void MeshBuilder::Extrude(Vector3 base, const std::vector<Vector2>& outline, float depth,
                          const Paint& caps, const Paint& sides) {
    if (outline.size() < 3) return;
    std::vector<Vector3> front, back;
    // Starts at base and gathers the average of the outline, which lies midway between the two
    // caps. As in Prism, this needs a convex outline.
    Vector3 inside = base;
    for (const Vector2& p : outline) {
        front.push_back(base + Vector3{p.x, p.y, -depth / 2});
        back.push_back(base + Vector3{p.x, p.y, depth / 2});
        inside += Vector3{p.x, p.y, 0} / static_cast<float>(outline.size());
    }
    FaceAway(front, caps, inside);
    FaceAway(back, caps, inside);
    for (size_t i = 0; i < outline.size(); ++i) {
        size_t i1 = (i + 1) % outline.size();
        FaceAway({front[i], front[i1], back[i1], back[i]}, sides, inside);
    }
}

void MeshBuilder::Beam(Vector3 a, Vector3 b, float thickness, const Paint& p) {
    Vector3 d = (b - a).normalized();
    if (d.sqrMagnitude() == 0) return;
    // A cross product with a nearly parallel vector is close to zero and gives no reliable
    // direction, so steep beams use the x axis as the hint instead of up.
    Vector3 hint = std::fabs(d.y) < 0.9f ? Vector3::up() : Vector3::right();
    Vector3 u = Vector3::Cross(d, hint).normalized() * (thickness / 2);
    Vector3 v = Vector3::Cross(d, u).normalized() * (thickness / 2);
    Vector3 corner[8];
    for (int i = 0; i < 8; ++i) {
        Vector3 end = i < 4 ? a : b;
        // The corner number is read as bits: 1 picks the side along u, 2 the side along v, and
        // numbers from 4 up lie at end b. Neighbours in each row of faces differ in one bit, so no
        // face crosses itself.
        float su = (i & 1) ? 1.0f : -1.0f, sv = (i & 2) ? 1.0f : -1.0f;
        corner[i] = end + u * su + v * sv;
    }
    Vector3 inside = (a + b) * 0.5f;
    static const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                    {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& f : faces)
        FaceAway({corner[f[0]], corner[f[1]], corner[f[2]], corner[f[3]]}, p, inside);
}

void MeshBuilder::Octa(Vector3 c, Vector3 r, const Paint& p) {
    Vector3 px = c + Vector3{r.x, 0, 0}, nx = c - Vector3{r.x, 0, 0};
    Vector3 py = c + Vector3{0, r.y, 0}, ny = c - Vector3{0, r.y, 0};
    Vector3 pz = c + Vector3{0, 0, r.z}, nz = c - Vector3{0, 0, r.z};
    for (Vector3 y : {py, ny}) {
        FaceAway({px, pz, y}, p, c);
        FaceAway({pz, nx, y}, p, c);
        FaceAway({nx, nz, y}, p, c);
        FaceAway({nz, px, y}, p, c);
    }
}

// Details

void MeshBuilder::Opening(Vector3 base, Vector3 size, int side, float along, float w, float h,
                          const Paint& p, WindowShape shape, float y0) {
    // Work in the side's own frame: x along the face, z out of it.
    float yaw = 0, half = size.z / 2;
    // The yaw turns the wanted side to the front, so the rest is written for one case. Only single
    // sides are recognised; a combination of flags falls to the default and lands on the front.
    switch (side) {
        case kRight:
            yaw = -90, half = size.x / 2;
            break;
        case kBack:
            yaw = 180;
            break;
        case kLeft:
            yaw = 90, half = size.x / 2;
            break;
        default:
            break;
    }
    Frame f(*this, base, yaw);
    // Sets the pane 0.04 in front of the wall, so that the two surfaces do not coincide.
    float z = -half - 0.04f;
    float x0 = along - w / 2, x1 = along + w / 2, y1 = y0 + h;
    std::vector<Vector3> c;
    // The round head takes w / 2 of the height, so a lower opening stays a rectangle. With w 1 and
    // h 1.8 from y0 0, the arc starts at 1.3 and its crown is at 1.8.
    if (shape == WindowShape::Arched && h > w / 2) {
        float spring = y1 - w / 2;
        c.push_back({x1, y0, z});
        for (int k = 0; k <= 4; ++k) {
            float a = 180.0f * kDeg * static_cast<float>(k) / 4;
            c.push_back({along + std::cos(a) * w / 2, spring + std::sin(a) * w / 2, z});
        }
        c.push_back({x0, y0, z});
    } else {
        c = {{x1, y0, z}, {x1, y1, z}, {x0, y1, z}, {x0, y0, z}};
    }
    FaceAway(c, p, {along, y0 + h / 2, 0});
}

void MeshBuilder::Windows(Vector3 base, Vector3 size, int rows, int cols, float y0, float rowH,
                          float fillW, float fillH, const Paint& p, int sides, WindowShape shape) {
    for (int side : {kFront, kRight, kBack, kLeft}) {
        if (!(sides & side)) continue;
        float width = (side == kFront || side == kBack) ? size.x : size.z;
        int n = shape == WindowShape::Band ? 1 : cols;
        if (n <= 0) continue;
        float slot = width / static_cast<float>(n);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < n; ++c) {
                float along = -width / 2 + slot * (static_cast<float>(c) + 0.5f);
                // Centres the pane in its row: with y0 0.6, rowH 0.9 and fillH 0.8 it starts at
                // 0.69 and is 0.72 high.
                float y = y0 + rowH * static_cast<float>(r) + rowH * (1 - fillH) / 2;
                Opening(base, size, side, along, slot * fillW, rowH * fillH, p,
                        shape == WindowShape::Band ? WindowShape::Rect : shape, y);
            }
    }
}

void MeshBuilder::Arch(Vector3 base, float width, float height, float depth, float thickness,
                       const Paint& p, int segments) {
    float r = width / 2, spring = height - r;
    Box(base + Vector3{-r - thickness / 2, 0, 0}, {thickness, spring, depth}, p);
    Box(base + Vector3{r + thickness / 2, 0, 0}, {thickness, spring, depth}, p);
    float ro = r + thickness;
    for (int k = 0; k < segments; ++k) {
        float a0 = 180.0f * kDeg * static_cast<float>(k) / static_cast<float>(segments);
        float a1 = 180.0f * kDeg * static_cast<float>(k + 1) / static_cast<float>(segments);
        // Each voussoir runs out to the arch's square outline, so the top reads flat.
        auto outer = [&](float a) {
            Vector2 d{std::cos(a), std::sin(a)};
            // Stretches the ray at angle a until it meets the square, at x = ±ro or at y = ro,
            // whichever comes first. The lower limit of 1e-3 keeps the divisions finite where the
            // ray runs along an axis.
            float s = std::min(ro / std::max(std::fabs(d.x), 1e-3f), ro / std::max(d.y, 1e-3f));
            return Vector2{d.x * s, d.y * s};
        };
        Vector2 i0{r * std::cos(a0), r * std::sin(a0)}, i1{r * std::cos(a1), r * std::sin(a1)};
        Vector2 o0 = outer(a0), o1 = outer(a1);
        std::vector<Vector2> piece = {i0, o0};
        // A piece that spans a corner of the square needs that corner as an extra point, or the
        // outline would be cut off there. With three segments this happens in the first and the
        // last.
        if (a0 < 45 * kDeg && a1 > 45 * kDeg) piece.push_back({ro, ro});
        if (a0 < 135 * kDeg && a1 > 135 * kDeg) piece.push_back({-ro, ro});
        piece.push_back(o1);
        piece.push_back(i1);
        Extrude(base + Vector3{0, spring, 0}, piece, depth, p, p);
    }
}

void MeshBuilder::Tree(Vector3 base, float h, TreeKind kind, const Paint& leaves,
                       const Paint& trunk) {
    float t = std::max(0.12f, h * 0.08f);
    switch (kind) {
        case TreeKind::Round: {
            Box(base, {t, h * 0.45f, t}, trunk);
            float r = h * 0.36f;
            // The crown ends at 0.3h + 0.7h = h. Five sides repeat after 72 degrees, so that range
            // covers the distinct turns. Round and Palm draw one random number each, the other
            // kinds none, so changing a kind shifts the values that follow.
            Lathe(base + Vector3{0, h * 0.3f, 0}, {{r * 0.6f, 0}, {r, h * 0.3f}, {0, h * 0.7f}}, 5,
                  {leaves}, false, random_.Range(0.0f, 72.0f));
            break;
        }
        case TreeKind::Conifer:
            Box(base, {t, h * 0.3f, t}, trunk);
            Cone(base + Vector3{0, h * 0.2f, 0}, h * 0.3f, h * 0.5f, 6, leaves);
            Cone(base + Vector3{0, h * 0.5f, 0}, h * 0.22f, h * 0.5f, 6, leaves, 30);
            break;
        case TreeKind::Cypress:
            Box(base, {t, h * 0.2f, t}, trunk);
            Lathe(base + Vector3{0, h * 0.1f, 0},
                  {{h * 0.1f, 0}, {h * 0.16f, h * 0.3f}, {0, h * 0.9f}}, 5, {leaves}, false);
            break;
        case TreeKind::Palm: {
            Vector3 top = base + Vector3{h * 0.06f, h * 0.85f, 0};
            Beam(base, top, t, trunk);
            int fronds = 5;
            float phase = random_.Range(0.0f, 72.0f);
            for (int k = 0; k < fronds; ++k) {
                float a =
                    (phase + 360.0f * static_cast<float>(k) / static_cast<float>(fronds)) * kDeg;
                Vector3 dir{std::cos(a), 0, std::sin(a)};
                Vector3 side{-dir.z, 0, dir.x};
                Vector3 tip = top + dir * (h * 0.34f) + Vector3{0, -h * 0.18f, 0};
                Vector3 mid = top + dir * (h * 0.17f) + Vector3{0, h * 0.07f, 0};
                // A point far below the crown makes both halves of a frond face upward. They share
                // the edge from top to tip and are bent at mid, the highest point at 0.92h.
                Vector3 below = top - Vector3{0, h, 0};
                FaceAway({top, mid + side * (h * 0.1f), tip}, leaves, below);
                FaceAway({top, tip, mid - side * (h * 0.1f)}, leaves, below);
            }
            break;
        }
    }
}

void MeshBuilder::Fence(Vector3 a, Vector3 b, int posts, float h, const Paint& p) {
    float t = std::max(0.1f, h * 0.12f);
    for (int k = 0; k < posts; ++k) {
        // Spreads the posts from a to b with both ends included; a single post goes to the middle,
        // which also avoids dividing by zero.
        float s = posts == 1 ? 0.5f : static_cast<float>(k) / static_cast<float>(posts - 1);
        Vector3 at = Vector3::LerpUnclamped(a, b, s);
        Box(at, {t, h, t}, p);
    }
    Beam(a + Vector3{0, h * 0.75f, 0}, b + Vector3{0, h * 0.75f, 0}, t * 0.7f, p);
    Beam(a + Vector3{0, h * 0.35f, 0}, b + Vector3{0, h * 0.35f, 0}, t * 0.7f, p);
}

void MeshBuilder::Ladder(Vector3 foot, Vector3 top, float width, int rungs, const Paint& p) {
    Vector3 d = top - foot;
    Vector3 side = Vector3::Cross(Vector3::up(), Vector3{d.x, 0, d.z}).normalized();
    // An upright ladder has no horizontal run to stand across, so its width is laid along x.
    if (side.sqrMagnitude() == 0) side = Vector3::right();
    side *= width / 2;
    float t = std::max(0.08f, width * 0.12f);
    Beam(foot - side, top - side, t, p);
    Beam(foot + side, top + side, t, p);
    for (int k = 1; k <= rungs; ++k) {
        Vector3 at = Vector3::LerpUnclamped(foot, top,
                                            static_cast<float>(k) / static_cast<float>(rungs + 1));
        Beam(at - side, at + side, t * 0.8f, p);
    }
}

void MeshBuilder::Flag(Vector3 base, float poleH, float size, const Paint& pole,
                       const Paint& cloth) {
    float t = std::max(0.08f, poleH * 0.03f);
    Box(base, {t, poleH, t}, pole);
    Box(base + Vector3{size * 0.75f, poleH - size, 0}, {size * 1.5f, size, t * 0.6f}, cloth);
}

void MeshBuilder::Antenna(Vector3 base, float h, const Paint& mast, const Paint& beacon) {
    // The beacon's centre sits r below the top, so its upper tip ends at h.
    float t = std::max(0.1f, h * 0.04f), r = t * 1.6f;
    Cylinder(base, t, t * 0.4f, h - r, 4, mast, mast, 45);
    Octa(base + Vector3{0, h - r, 0}, {r, r, r}, beacon);
}

void MeshBuilder::Smoke(Vector3 base, float height, int puffs, const Paint& p) {
    // Puffs grow as they rise; the last one's top is exactly `height` above the base.
    float weights = 0;
    for (int k = 0; k < puffs; ++k) weights += 1.0f + 0.35f * static_cast<float>(k);
    float unit = height / weights;
    float y = 0;
    for (int k = 0; k < puffs; ++k) {
        // Puff heights are in the ratio 1, 1.35, 1.7 and so on, and s is half a height. For three
        // puffs over 1.2 the unit is 0.296, and the heights 0.30, 0.40 and 0.50 add up to 1.2.
        float s = unit * (1.0f + 0.35f * static_cast<float>(k)) * 0.5f;
        Vector3 at =
            base + Vector3{random_.Range(-0.3f, 0.6f) * s + s * 0.4f * static_cast<float>(k), y + s,
                           random_.Range(-0.3f, 0.3f) * s};
        Octa(at, {s * 1.1f, s, s * 1.1f}, p);
        y += 2 * s;
    }
}

}  // namespace art
