// Mesh: faces added by generators keep one normal per face, true to their winding, and keep
// the bounds; appending a transformed part keeps normals at right angles to its faces, also
// when the part is squashed or mirrored.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/Mesh.h"

using engine::Color;
using engine::Matrix4x4;
using engine::Mesh;
using engine::Quaternion;
using engine::Vector3;

namespace {

// The normal each triangle's winding gives, next to the normal stored on its first corner.
struct TriangleNormals {
    Vector3 winding, stored;
};

std::vector<TriangleNormals> Normals(const Mesh& m) {
    std::vector<TriangleNormals> out;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        Vector3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                c = m.positions[m.indices[t + 2]];
        out.push_back({Vector3::Cross(b - a, c - a).normalized(), m.normals[m.indices[t]]});
    }
    return out;
}

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A unit square in the x–z plane wound to face up, and a slanted quad facing up and +x.
const std::vector<Vector3> kSquare = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}};
const std::vector<Vector3> kSlope = {{0, 0, 0}, {0, 0, 1}, {1, -1, 1}, {1, -1, 0}};

TEST(MeshFaces, PolygonBecomesAFanSharingItsFaceNormal) {
    Mesh m;
    m.AddPolygon(kSquare.data(), kSquare.size(), Color{1, 0, 0, 1}, 0.5f);
    ASSERT_EQ(m.TriangleCount(), 2u);
    EXPECT_EQ(m.positions.size(), 4u);
    for (const auto& n : Normals(m)) {
        ExpectNear(n.stored, Vector3::up());
        ExpectNear(n.winding, n.stored);
    }
    EXPECT_EQ(m.colors[0], (Color{1, 0, 0, 1}));
    EXPECT_EQ(m.emissive[3], 0.5f);
    ExpectNear(m.boundsMin, {0, 0, 0});
    ExpectNear(m.boundsMax, {1, 0, 1});
}

TEST(MeshFaces, FacesDoNotShareCorners) {
    // Flat shading: two faces meeting at an edge each keep their own vertices.
    Mesh m;
    m.AddPolygon(kSquare.data(), kSquare.size(), Color::white());
    m.AddPolygon(kSlope.data(), kSlope.size(), Color::white());
    EXPECT_EQ(m.positions.size(), 8u);
    ExpectNear(m.normals[4], Vector3{1, 1, 0}.normalized());
    ExpectNear(m.boundsMin, {0, -1, 0});
}

TEST(MeshFaces, DegenerateCornersAreDroppedOrSkipped) {
    struct Case {
        const char* what;
        std::vector<Vector3> corners;
        size_t triangles;
    } cases[] = {
        {"apex repeated, as a cone's", {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 1}}, 1},
        {"last corner repeats the first", {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {0, 0, 0}}, 1},
        {"all on one line", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 0},
        {"two corners only", {{0, 0, 0}, {1, 0, 0}}, 0},
        {"one point", {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, 0},
    };
    for (const Case& c : cases) {
        Mesh m;
        m.AddPolygon(c.corners.data(), c.corners.size(), Color::white());
        EXPECT_EQ(m.TriangleCount(), c.triangles) << c.what;
        EXPECT_EQ(m.positions.size(), m.normals.size()) << c.what;
    }
}

TEST(MeshFaces, BentQuadGetsANormalPerTriangle) {
    // Corners not in one plane cannot share a normal; each half keeps its own and its winding.
    const std::vector<Vector3> bent = {{0, 0, 0}, {0, 0, 1}, {1, 0.8f, 1}, {1, 0, 0}};
    Mesh m;
    m.AddPolygon(bent.data(), bent.size(), Color::white());
    ASSERT_EQ(m.TriangleCount(), 2u);
    auto normals = Normals(m);
    for (const auto& n : normals) ExpectNear(n.winding, n.stored);
    EXPECT_LT(Vector3::Dot(normals[0].stored, normals[1].stored), 0.99f);
}

TEST(MeshFaces, TriangleWindsCounterClockwiseTowardsItsNormal) {
    Mesh m;
    m.AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, Color::white());
    ExpectNear(m.normals[0], {0, 0, 1});
    Mesh flipped;
    flipped.AddTriangle({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, Color::white());
    ExpectNear(flipped.normals[0], {0, 0, -1});
}

TEST(MeshAppend, TransformsPartsAndKeepsNormalsRightAngled) {
    Mesh part;
    part.AddPolygon(kSlope.data(), kSlope.size(), Color{0, 1, 0, 1}, 0.25f);
    struct Case {
        const char* what;
        Matrix4x4 m;
    } cases[] = {
        {"moved", Matrix4x4::TRS({5, 2, -3}, Quaternion::identity(), {1, 1, 1})},
        {"turned", Matrix4x4::TRS({0, 0, 0}, Quaternion::Euler(0, 90, 0), {1, 1, 1})},
        {"squashed", Matrix4x4::TRS({0, 0, 0}, Quaternion::identity(), {4, 0.5f, 1})},
        {"mirrored", Matrix4x4::TRS({0, 0, 0}, Quaternion::identity(), {-1, 1, 1})},
        {"turned and squashed",
         Matrix4x4::TRS({1, 0, 0}, Quaternion::Euler(30, 20, 10), {2, 1, 3})},
    };
    for (const Case& c : cases) {
        Mesh m;
        m.Append(part, c.m);
        ASSERT_EQ(m.TriangleCount(), part.TriangleCount()) << c.what;
        for (const auto& n : Normals(m)) ExpectNear(n.winding, n.stored, 1e-3f);
        for (size_t i = 0; i < m.positions.size(); ++i)
            ExpectNear(m.positions[i], c.m.MultiplyPoint(part.positions[i]));
        EXPECT_EQ(m.colors[0], (Color{0, 1, 0, 1})) << c.what;
        EXPECT_EQ(m.emissive[0], 0.25f) << c.what;
    }
}

TEST(MeshAppend, KeepsEarlierFacesAndGrowsTheBounds) {
    Mesh m;
    m.AddPolygon(kSquare.data(), kSquare.size(), Color::white());
    Mesh part = m;
    m.Append(part, Matrix4x4::TRS({0, 3, 0}, Quaternion::identity(), {1, 1, 1}));
    EXPECT_EQ(m.TriangleCount(), 4u);
    for (uint32_t i : m.indices) EXPECT_LT(i, m.positions.size());
    ExpectNear(m.boundsMin, {0, 0, 0});
    ExpectNear(m.boundsMax, {1, 3, 1});
}

}  // namespace
