// Rotations and matrices: the Euler convention (degrees, turned about z, then x, then y),
// reading angles back, blends between rotations, and object-to-world matrices with their
// inverses.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Math.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The difference of two angles in degrees, the short way round the circle.
float AngleGap(float a, float b) {
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

void ExpectSameAngles(Vector3 actual, Vector3 expected, float tolerance) {
    EXPECT_LE(AngleGap(actual.x, expected.x), tolerance) << actual.x << " vs " << expected.x;
    EXPECT_LE(AngleGap(actual.y, expected.y), tolerance) << actual.y << " vs " << expected.y;
    EXPECT_LE(AngleGap(actual.z, expected.z), tolerance) << actual.z << " vs " << expected.z;
}

void ExpectSameRotation(Quaternion a, Quaternion b, float tolerance = 1e-5f) {
    EXPECT_NEAR(std::fabs(Quaternion::Dot(a, b)), 1.0f, tolerance);
}

void ExpectNearMatrix(const Matrix4x4& a, const Matrix4x4& b, float tolerance) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], tolerance) << "element " << i;
}

}  // namespace

TEST(Rotation, EulerTurnsAboutZThenXThenY) {
    struct Case {
        Vector3 euler;
        Vector3 in;
        Vector3 out;
    };
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},
        {{0, 90, 0}, Vector3::right(), -Vector3::forward()},
        {{90, 0, 0}, Vector3::forward(), -Vector3::up()},
        {{90, 0, 0}, Vector3::up(), Vector3::forward()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},
        {{0, 0, 90}, Vector3::up(), -Vector3::right()},
        {{-90, 0, 0}, Vector3::forward(), Vector3::up()},
        {{0, 180, 0}, Vector3::forward(), -Vector3::forward()},
        {{0, 450, 0}, Vector3::forward(), Vector3::right()},
        // The order shows when two axes turn: z first, then x, then y.
        {{90, 90, 0}, Vector3::up(), Vector3::right()},
        {{0, 90, 90}, Vector3::up(), Vector3::forward()},
        {{90, 0, 90}, Vector3::right(), Vector3::forward()},
        {{90, 90, 90}, Vector3::right(), Vector3::right()},
        {{90, 90, 90}, Vector3::forward(), -Vector3::up()},
        // The board's camera: 35 down, 45 round; it looks down at the board's middle.
        {{35, 45, 0},
         Vector3::forward(),
         {std::sin(45 * Mathf::Deg2Rad) * std::cos(35 * Mathf::Deg2Rad),
          -std::sin(35 * Mathf::Deg2Rad),
          std::cos(45 * Mathf::Deg2Rad) * std::cos(35 * Mathf::Deg2Rad)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << ", " << c.euler.y << ", " << c.euler.z);
        const Quaternion q = Quaternion::Euler(c.euler);
        ExpectNear(q * c.in, c.out);
        EXPECT_NEAR(std::fabs(Quaternion::Dot(q, q)), 1.0f, 1e-6f) << "a unit quaternion";
        // The same turns one after another.
        const Quaternion steps = Quaternion::AngleAxis(c.euler.y, Vector3::up()) *
                                 Quaternion::AngleAxis(c.euler.x, Vector3::right()) *
                                 Quaternion::AngleAxis(c.euler.z, Vector3::forward());
        ExpectSameRotation(q, steps);
    }
    ExpectSameRotation(Quaternion::Euler(90, 0, 0), Quaternion(0.70710678f, 0, 0, 0.70710678f));
}

TEST(Rotation, AnglesReadBackAsTheyWereSetBetweenNoughtAnd360) {
    // Away from the poles every x in (-90, 90) and any y and z come back, each wrapped into
    // [0, 360).
    for (float x = -85; x <= 85; x += 17)
        for (float y = -350; y <= 350; y += 50)
            for (float z = -350; z <= 350; z += 70) {
                const Vector3 e = Quaternion::Euler(x, y, z).eulerAngles();
                ExpectSameAngles(e, {x, y, z}, 2e-3f);
                for (float a : {e.x, e.y, e.z}) {
                    EXPECT_GE(a, 0.0f);
                    EXPECT_LT(a, 360.0f);
                }
            }

    struct Case {
        Vector3 set;
        Vector3 read;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{-30, -45, -60}, {330, 315, 300}},
        {{10, 720, 365}, {10, 0, 5}},
        {{0, 359.9999f, 0}, {0, 0, 0}},  // a hair under a full turn reads as none
        // Beyond the pole the same rotation is read with x back in range.
        {{120, 0, 0}, {60, 180, 180}},
        // At the poles z and y turn about the same line: all of it is read as y.
        {{90, 30, 20}, {90, 10, 0}},
        {{-90, 30, 20}, {270, 50, 0}},
        {{90, 0, 0}, {90, 0, 0}},
        {{270, 45, 0}, {270, 45, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.set.x << ", " << c.set.y << ", " << c.set.z);
        const Quaternion q = Quaternion::Euler(c.set);
        const Vector3 read = q.eulerAngles();
        ExpectSameAngles(read, c.read, 2e-3f);
        ExpectSameRotation(Quaternion::Euler(read), q);
    }
}

TEST(Rotation, SlerpBlendsTheShortWayAndStaysInItsRange) {
    const Quaternion from = Quaternion::Euler(0, 10, 0);
    const Quaternion to = Quaternion::Euler(0, 100, 0);
    struct Case {
        float t;
        float y;
    };
    const Case cases[] = {{0, 10}, {0.25f, 32.5f}, {0.5f, 55}, {1, 100}, {-1, 10}, {2, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        ExpectSameRotation(Quaternion::Slerp(from, to, c.t), Quaternion::Euler(0, c.y, 0));
        // The other sign of the same rotation goes the same short way.
        const Quaternion flipped{-to.x, -to.y, -to.z, -to.w};
        ExpectSameRotation(Quaternion::Slerp(from, flipped, c.t), Quaternion::Euler(0, c.y, 0));
    }
    // 350 to 10 passes through 0, not through 180.
    ExpectSameRotation(
        Quaternion::Slerp(Quaternion::Euler(0, 350, 0), Quaternion::Euler(0, 10, 0), 0.5f),
        Quaternion::identity());
    // Nearly equal rotations blend without dividing by a vanishing sine.
    const Quaternion near = Quaternion::Euler(0, 10.001f, 0);
    const Quaternion mid = Quaternion::Slerp(from, near, 0.5f);
    EXPECT_FALSE(std::isnan(mid.w));
    ExpectSameRotation(mid, from);
    EXPECT_NEAR(Quaternion::Angle(from, to), 90, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(from, from), 0, 1e-2f);
}

TEST(Rotation, InverseAndNormalizedUndoAndRescale) {
    const Quaternion q = Quaternion::Euler(30, 45, 60);
    ExpectSameRotation(q * q.inverse(), Quaternion::identity());
    ExpectNear(q.inverse() * (q * Vector3{1, 2, 3}), {1, 2, 3});
    const Quaternion doubled{q.x * 2, q.y * 2, q.z * 2, q.w * 2};
    ExpectSameRotation(doubled.normalized(), q);
    const Quaternion none = Quaternion(0, 0, 0, 0).normalized();
    EXPECT_EQ((Vector3{none.x, none.y, none.z}), Vector3::zero());
    EXPECT_EQ(none.w, 1);
}

TEST(Matrix, TRSScalesThenRotatesThenMoves) {
    const Matrix4x4 m = Matrix4x4::TRS({10, 20, 30}, Quaternion::Euler(0, 90, 0), {2, 3, 4});
    ExpectNear(m.MultiplyPoint({1, 0, 0}), {10, 20, 28});
    ExpectNear(m.MultiplyPoint({0, 1, 0}), {10, 23, 30});
    ExpectNear(m.MultiplyPoint({0, 0, 1}), {14, 20, 30});
    ExpectNear(m.MultiplyVector({0, 0, 1}), {4, 0, 0});
    EXPECT_EQ(Matrix4x4::TRS(Vector3::zero(), Quaternion::identity(), Vector3::one()).m[0], 1);

    // A parent's matrix times a child's maps like the two one after the other.
    const Matrix4x4 parent =
        Matrix4x4::TRS({-5, 1, 2}, Quaternion::Euler(35, 45, 0), {1.5f, 1.5f, 1.5f});
    const Vector3 p{0.5f, -2, 7};
    ExpectNear((parent * m).MultiplyPoint(p), parent.MultiplyPoint(m.MultiplyPoint(p)), 1e-4f);
}

TEST(Matrix, InverseUndoesAnyTransformAndASingularOneGivesIdentity) {
    struct Case {
        Vector3 t;
        Vector3 euler;
        Vector3 s;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {{10, -20, 5}, {35, 45, 0}, {1, 1, 1}},
        {{1, 2, 3}, {30, 45, 60}, {2, 0.5f, 1.5f}},
        {{-100, 0, 40}, {-80, 200, 10}, {-1, 1, 1}},  // mirrored
        {{0, 0, 0}, {0, 0, 0}, {0.001f, 1000, 1}},
    };
    const Matrix4x4 identity;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << ", " << c.euler.y << ", " << c.euler.z);
        const Matrix4x4 m = Matrix4x4::TRS(c.t, Quaternion::Euler(c.euler), c.s);
        ExpectNearMatrix(m * m.inverse(), identity, 1e-4f);
        ExpectNear(m.inverse().MultiplyPoint(m.MultiplyPoint({3, -4, 5})), {3, -4, 5}, 1e-3f);
    }
    // A flattened object has no inverse; asking for one must not fill the world with NaNs.
    const Matrix4x4 flat = Matrix4x4::TRS({1, 2, 3}, Quaternion::identity(), {1, 0, 1});
    ExpectNearMatrix(flat.inverse(), identity, 0);
}

TEST(Matrix, MultiplyPointDividesByAProjectiveW) {
    Matrix4x4 m;
    m.m[3] = 1;  // w = x + 1
    ExpectNear(m.MultiplyPoint({1, 4, 6}), {0.5f, 2, 3});
    ExpectNear(m.MultiplyPoint({0, 4, 6}), {0, 4, 6});
    ExpectNear(m.MultiplyPoint({-1, 4, 6}), {-1, 4, 6});  // w = 0: left as it is
}
