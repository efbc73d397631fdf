// The generated city: every theme's sixteen buildings grow with their value, stand on their
// cell, stay within the triangle budget and come out the same every time; the cell tiles
// and grounds; the mesh names scene files use.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "art/BuildingGenerator.h"
#include "engine/render/Mesh.h"

using engine::Mesh;
using engine::Vector3;

namespace {

// Stages run from 0 to 6 and value indexes from 0 to 15. The suite builds every combination, 112
// meshes.
constexpr int kStages = 7;
constexpr int kValues = 16;
constexpr size_t kTriangleBudget = 2500;

// Turns an index into the value of a building: 0 gives 2, 8 gives 512 and 15 gives 65536.
int ValueAt(int index) { return 2 << index; }

// The top of the bounds is the height because every building has its base at y = 0, which
// EveryBuildingStandsOnItsCell checks.
float Height(const Mesh& m) { return m.boundsMax.y; }
// The area of the bounding rectangle, not of the ground covered: an L-shaped plan counts as the
// full rectangle around it.
float FootprintArea(const Mesh& m) {
    return (m.boundsMax.x - m.boundsMin.x) * (m.boundsMax.z - m.boundsMin.z);
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Everything that can be wrong with a mesh handed to the renderer, as text; empty when sound.
std::string MeshFaults(const Mesh& m) {
    // Each check adds its own text and stops at its first hit, so one bad mesh gives a short
    // message that can still name several kinds of fault.
    std::ostringstream out;
    size_t n = m.positions.size();
    if (m.normals.size() != n || m.colors.size() != n || m.emissive.size() != n)
        out << "attribute sizes differ; ";
    if (m.indices.size() % 3 != 0)
        out << "index count " << m.indices.size() << " is not a multiple of 3; ";
    for (uint32_t i : m.indices)
        if (i >= n) {
            out << "index " << i << " out of range; ";
            break;
        }
    // The second bound matters because unequal attribute sizes are noted above but do not end the
    // function.
    for (size_t i = 0; i < n && i < m.normals.size(); ++i) {
        if (!Finite(m.positions[i]) || !Finite(m.normals[i])) {
            out << "NaN or infinity at vertex " << i << "; ";
            break;
        }
        if (std::fabs(m.normals[i].magnitude() - 1) > 1e-3f) {
            out << "normal " << i << " has length " << m.normals[i].magnitude() << "; ";
            break;
        }
    }
    for (size_t i = 0; i < m.colors.size(); ++i) {
        const auto& c = m.colors[i];
        // Written as what must hold and then negated. A comparison with NaN is false, so a NaN
        // colour or glow counts as out of range too.
        bool in = c.r >= 0 && c.r <= 1 && c.g >= 0 && c.g <= 1 && c.b >= 0 && c.b <= 1 &&
                  c.a >= 0 && c.a <= 1;
        if (!in || !(m.emissive[i] >= 0 && m.emissive[i] <= 1)) {
            out << "colour or glow out of 0..1 at vertex " << i << "; ";
            break;
        }
    }
    // Flat shading: each triangle's corners carry its own face normal, true to its winding.
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
        // A bad index has been reported already, and reading its position would go past the end of
        // the array.
        if (a >= n || b >= n || c >= n) break;
        // The order of the corners sets the direction: (0,0,0), (0,0,1), (1,0,0) gives (0,1,0),
        // which faces up. Swapping two corners turns it over.
        Vector3 face =
            Vector3::Cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        // The cross product of a sliver is close to zero, so its direction is mostly rounding
        // error and is not compared.
        if (face.magnitude() < 1e-6f) continue;
        face = face.normalized();
        // A dot product of 0.99 allows about eight degrees between the face and the stored normal.
        // A triangle wound the wrong way gives about -1 and fails by a wide margin.
        for (uint32_t v : {a, b, c})
            if (Vector3::Dot(face, m.normals[v]) < 0.99f) {
                out << "triangle " << t / 3 << " does not face its normal; ";
                return out.str();
            }
    }
    return out.str();
}

// Compares the arrays element by element, so the same shape with its vertices or triangles in
// another order counts as different.
bool SameMesh(const Mesh& a, const Mesh& b) {
    return a.positions == b.positions && a.normals == b.normals && a.colors == b.colors &&
           a.emissive == b.emissive && a.indices == b.indices && a.boundsMin == b.boundsMin &&
           a.boundsMax == b.boundsMax;
}

// Every building, built once for the whole suite.
class BuildingsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        city_ = new std::vector<Mesh>();
        // Stage by stage, and within a stage by rising value. Building() computes its position
        // from this order, so the two must change together.
        for (int s = 0; s < kStages; ++s)
            for (int i = 0; i < kValues; ++i) city_->push_back(art::BuildBuilding(s, ValueAt(i)));
    }
    static void TearDownTestSuite() {
        delete city_;
        city_ = nullptr;
    }
    // Stage 2 and index 3 give position 2 * 16 + 3 = 35, the building of value 16. The arguments
    // are not checked, so callers must stay within kStages and kValues.
    static const Mesh& Building(int stage, int index) {
        return (*city_)[static_cast<size_t>(stage * kValues + index)];
    }

    // One theme's numbers, for failure messages.
    static std::string Table(int stage) {
        std::ostringstream out;
        out << "stage " << stage << ":\n";
        for (int i = 0; i < kValues; ++i) {
            const Mesh& m = Building(stage, i);
            out << "  " << ValueAt(i) << ": height " << Height(m) << ", footprint "
                << FootprintArea(m) << ", triangles " << m.TriangleCount() << "\n";
        }
        return out.str();
    }

private:
    static std::vector<Mesh>* city_;
};

std::vector<Mesh>* BuildingsTest::city_ = nullptr;

// Equal is allowed here: two neighbours may share a height, a footprint or a triangle count, but
// none may shrink. The footprint gets a slack of 0.001 for rounding, since it is a product of
// differences.
TEST_F(BuildingsTest, EachValueIsAtLeastAsGrandAsTheOneBefore) {
    for (int s = 0; s < kStages; ++s)
        for (int i = 1; i < kValues; ++i) {
            const Mesh& prev = Building(s, i - 1);
            const Mesh& cur = Building(s, i);
            // The whole table of the theme is printed with a failure, so a dip can be judged
            // against the buildings around it.
            SCOPED_TRACE(Table(s));
            EXPECT_GE(Height(cur), Height(prev)) << "stage " << s << " value " << ValueAt(i);
            EXPECT_GE(FootprintArea(cur), FootprintArea(prev) - 1e-3f)
                << "stage " << s << " value " << ValueAt(i);
            EXPECT_GE(cur.TriangleCount(), prev.TriangleCount())
                << "stage " << s << " value " << ValueAt(i);
        }
}

// Adds the strict part to the rule of not shrinking: one step may stay level, but any two steps
// together must gain more than 0.1.
TEST_F(BuildingsTest, HeightClimbsOverEveryTwoSteps) {
    for (int s = 0; s < kStages; ++s)
        for (int i = 2; i < kValues; ++i)
            EXPECT_GT(Height(Building(s, i)), Height(Building(s, i - 2)) + 0.1f)
                << "stage " << s << " value " << ValueAt(i) << "\n"
                << Table(s);
}

TEST_F(BuildingsTest, HeightsSpanTheCityFromHutsToWonders) {
    for (int s = 0; s < kStages; ++s) {
        // Value 2 stands between 3 and 5 units high in every theme, and value 65536 between 57 and
        // 63.
        EXPECT_NEAR(Height(Building(s, 0)), 4.0f, 1.0f) << "stage " << s;
        EXPECT_NEAR(Height(Building(s, kValues - 1)), 60.0f, 3.0f) << "stage " << s;
    }
}

TEST_F(BuildingsTest, DisplayHeightIsTheTopOfTheModel) {
    for (int s = 0; s < kStages; ++s)
        for (int i = 0; i < kValues; ++i) {
            float top = Height(Building(s, i));
            // DisplayHeight may differ from the mesh by two percent plus 0.05: about 0.13 for a
            // top at 4 and 1.25 for one at 60. Anything placed by it can therefore sit slightly
            // off the real roof.
            EXPECT_NEAR(art::DisplayHeight(s, ValueAt(i)), top, 0.02f * top + 0.05f)
                << "stage " << s << " value " << ValueAt(i);
        }
}

TEST_F(BuildingsTest, EveryBuildingStandsOnItsCell) {
    for (int s = 0; s < kStages; ++s)
        for (int i = 0; i < kValues; ++i) {
            const Mesh& m = Building(s, i);
            SCOPED_TRACE("stage " + std::to_string(s) + " value " + std::to_string(ValueAt(i)));
            EXPECT_NEAR(m.boundsMin.y, 0.0f, 1e-3f);
            // A tile reaches 9 units from its middle, so 8.5 leaves a rim of at least half a unit
            // on each side.
            EXPECT_GE(m.boundsMin.x, -8.5f);
            EXPECT_LE(m.boundsMax.x, 8.5f);
            EXPECT_GE(m.boundsMin.z, -8.5f);
            EXPECT_LE(m.boundsMax.z, 8.5f);
        }
}

TEST_F(BuildingsTest, MeshesAreSoundAndWithinBudget) {
    for (int s = 0; s < kStages; ++s)
        for (int i = 0; i < kValues; ++i) {
            const Mesh& m = Building(s, i);
            SCOPED_TRACE("stage " + std::to_string(s) + " value " + std::to_string(ValueAt(i)));
            // MeshFaults finds nothing wrong with an empty mesh, so emptiness has to be checked
            // apart from it.
            EXPECT_GT(m.TriangleCount(), 0u);
            EXPECT_LE(m.TriangleCount(), kTriangleBudget);
            // Comparing with the empty text makes a failure print the faults themselves.
            EXPECT_EQ(MeshFaults(m), "");
        }
}

TEST_F(BuildingsTest, BuildingsFrom512OnHaveLitDetails) {
    // One vertex with a glow of at least 0.5 is enough for a building to count as lit.
    auto glows = [](const Mesh& m) {
        for (float e : m.emissive)
            if (e >= 0.5f) return true;
        return false;
    };
    for (int s = 0; s < kStages; ++s)
        for (int i = 8; i < kValues; ++i)
            EXPECT_TRUE(glows(Building(s, i))) << "stage " << s << " value " << ValueAt(i);
}

// The second build comes after the whole city has been built, so random numbers or state carried
// from one call to the next would show up as a difference.
TEST_F(BuildingsTest, BuildingTheSameModelTwiceGivesTheSameMesh) {
    for (int s = 0; s < kStages; ++s)
        for (int i = 0; i < kValues; ++i)
            EXPECT_TRUE(SameMesh(art::BuildBuilding(s, ValueAt(i)), Building(s, i)))
                << "stage " << s << " value " << ValueAt(i);
}

TEST_F(BuildingsTest, NeighbouringModelsDiffer) {
    // No theme reuses a model for two values, and no two themes share one.
    for (int s = 0; s < kStages; ++s)
        for (int i = 0; i < kValues; ++i) {
            // Each building is compared with the next lower value of its theme and with the same
            // value in the theme before. The first of each row has no such neighbour.
            if (i > 0) {
                EXPECT_FALSE(SameMesh(Building(s, i), Building(s, i - 1)))
                    << "stage " << s << " value " << ValueAt(i);
            }
            if (s > 0) {
                EXPECT_FALSE(SameMesh(Building(s, i), Building(s - 1, i)))
                    << "stage " << s << " value " << ValueAt(i);
            }
        }
}

TEST(Buildings, UnknownStagesAndValuesGiveNothing) {
    struct Case {
        // Stages -1 and 7 lie just outside 0 to 6. Values must be powers of two from 2 to 65536:
        // 0, 1 and -4 are too small, 3 and 6 are no powers of two, and 131072 is one doubling too
        // far.
        int stage, value;
    } cases[] = {{-1, 2}, {7, 2}, {0, 0}, {0, 1}, {0, 3}, {0, 6}, {0, 131072}, {3, -4}};
    for (const Case& c : cases) {
        // An unknown pair gives an empty mesh and a height of 0 rather than an error, so callers
        // can go on without a check.
        EXPECT_EQ(art::BuildBuilding(c.stage, c.value).TriangleCount(), 0u)
            << c.stage << "/" << c.value;
        EXPECT_EQ(art::DisplayHeight(c.stage, c.value), 0.0f) << c.stage << "/" << c.value;
    }
}

// Cells and grounds.

TEST(CellTiles, TileIsAnEighteenSlabWithItsTopAtOne) {
    Mesh tile = art::BuildCell(0);
    EXPECT_EQ(MeshFaults(tile), "");
    // The tile is 18 wide while cells lie 20 apart, which leaves a gap of 2 between neighbours.
    EXPECT_NEAR(tile.boundsMin.x, -9.0f, 1e-3f);
    EXPECT_NEAR(tile.boundsMax.x, 9.0f, 1e-3f);
    EXPECT_NEAR(tile.boundsMin.z, -9.0f, 1e-3f);
    EXPECT_NEAR(tile.boundsMax.z, 9.0f, 1e-3f);
    EXPECT_NEAR(tile.boundsMin.y, 0.0f, 1e-3f);
    EXPECT_NEAR(tile.boundsMax.y, 1.0f, 1e-3f);
}

TEST(CellTiles, HighlightsAreGlowingOutlinesOnTheTile) {
    for (int variant : {1, 2}) {
        Mesh outline = art::BuildCell(variant);
        SCOPED_TRACE(variant);
        EXPECT_EQ(MeshFaults(outline), "");
        EXPECT_GT(outline.TriangleCount(), 0u);
        // The outline starts no lower than the tile's top at y = 1, as it would otherwise be
        // hidden inside the slab.
        EXPECT_GE(outline.boundsMin.y, 1.0f - 1e-3f);
        EXPECT_LE(outline.boundsMax.x, 9.0f + 1e-3f);
        // An outline leaves the middle of the tile free.
        for (const Vector3& p : outline.positions)
            EXPECT_GT(std::max(std::fabs(p.x), std::fabs(p.z)), 7.0f);
        // Here every vertex has to glow, unlike a building, where one lit vertex is enough.
        for (float e : outline.emissive) EXPECT_GT(e, 0.3f);
    }
    // The two highlights are told apart by colour: the second is gold.
    const auto light = art::BuildCell(1).colors.front();
    const auto gold = art::BuildCell(2).colors.front();
    EXPECT_GT(light.b, 0.9f);
    EXPECT_LT(gold.b, 0.5f);
    EXPECT_GT(gold.r, 0.9f);
    EXPECT_EQ(art::BuildCell(3).TriangleCount(), 0u);
    EXPECT_EQ(art::BuildCell(-1).TriangleCount(), 0u);
}

TEST(Grounds, PlainGroundTopIsTheStageColour) {
    for (int s = 0; s < kStages; ++s) {
        Mesh g = art::BuildGround(s, 2);
        SCOPED_TRACE(s);
        EXPECT_EQ(MeshFaults(g), "");
        // The ground's top is at y = 0, the height at which tiles and buildings have their base.
        EXPECT_NEAR(g.boundsMax.y, 0.0f, 1e-3f);
        // It covers the sixteen cells (20 apart) and, seen corner to corner, fits the width a
        // 9:16 screen shows (orthographic size 111: 2 * 111 * 9 / 16 units).
        const float width = g.boundsMax.x - g.boundsMin.x;
        // Four cells in a row take 3 * 20 + 18 = 78 units, so more than 82 leaves a border of over
        // 2 on each side.
        EXPECT_GT(width, 82.0f);
        // The limit is 124.875 units for the diagonal, which is about 88.3 for a side. The width
        // can therefore move only between 82 and 88.3.
        EXPECT_LT(width * std::sqrt(2.0f), 2 * 111.0f * 9 / 16);
        // Counts the top vertices that were compared. Without it, a ground with no upward face at
        // y = 0 would pass unchecked.
        int top = 0;
        for (size_t i = 0; i < g.positions.size(); ++i)
            if (g.normals[i].y > 0.999f && g.positions[i].y > -1e-3f) {
                EXPECT_EQ(g.colors[i], art::GroundColor(s));
                ++top;
            }
        EXPECT_GT(top, 0);
    }
}

TEST(Grounds, StageColoursMatchTheBoard) {
    struct Case {
        // The colours are given as bytes and compared as fractions: 195 becomes 195 / 255, about
        // 0.765.
        int stage, r, g, b;
    } cases[] = {{0, 195, 155, 131}, {1, 255, 168, 232}, {2, 193, 193, 170},
                 {3, 187, 105, 212}, {4, 135, 110, 115}, {5, 84, 174, 250}};
    for (const Case& c : cases) {
        engine::Color col = art::GroundColor(c.stage);
        EXPECT_FLOAT_EQ(col.r, c.r / 255.0f) << c.stage;
        EXPECT_FLOAT_EQ(col.g, c.g / 255.0f) << c.stage;
        EXPECT_FLOAT_EQ(col.b, c.b / 255.0f) << c.stage;
        EXPECT_FLOAT_EQ(col.a, 1.0f) << c.stage;
    }
    // Stage -1 has no colour of its own and gives white, the neutral base for tinting.
    EXPECT_EQ(art::GroundColor(-1), engine::Color::white());
}

TEST(Grounds, PavedGroundHasGlowingSeamsBetweenTheCells) {
    Mesh g = art::BuildGround(6, 1);
    EXPECT_EQ(MeshFaults(g), "");
    // Cells are 20 apart round the middle (at ±10 and ±30): seams run at 0, ±20, ±40, never under a
    // cell.
    bool seamBetweenCells = false;
    for (size_t i = 0; i < g.positions.size(); ++i) {
        // Vertices with a glow below 0.5 belong to the paving, so what follows looks at seams
        // alone.
        if (g.emissive[i] < 0.5f) continue;
        const Vector3& p = g.positions[i];
        if (std::fabs(p.x - 20.0f) < 0.3f) seamBetweenCells = true;
        // Checked for the one cell centred at (10, 10), up to 8 units from its middle. A seam
        // vertex at (20, 10) is 10 away in x and passes.
        EXPECT_FALSE(std::fabs(p.x - 10.0f) < 8.0f && std::fabs(p.z - 10.0f) < 8.0f)
            << p.x << ", " << p.z;
    }
    EXPECT_TRUE(seamBetweenCells);
    EXPECT_EQ(art::BuildGround(0, 3).TriangleCount(), 0u);
    // For a material tinted at run time: the same ground in white.
    for (const auto& c : art::BuildGround(-1, 2).colors) EXPECT_GT(c.r, 0.7f);
}

// Mesh names.

TEST(MeshNames, ScenesNameGeneratedMeshes) {
    // The names are resolved by the providers registered here, so this has to come before the
    // first Get.
    art::RegisterMeshProviders();
    struct Case {
        const char* name;
        Mesh expected;
    } cases[] = {
        {"building/2/1024", art::BuildBuilding(2, 1024)},
        {"building/6/65536", art::BuildBuilding(6, 65536)},
        {"cell/2", art::BuildCell(2)},
        {"ground/5/2", art::BuildGround(5, 2)},
        {"ground/-1/2", art::BuildGround(-1, 2)},
    };
    for (const Case& c : cases) {
        auto mesh = engine::MeshLibrary::Get(c.name);
        ASSERT_TRUE(mesh) << c.name;
        EXPECT_TRUE(SameMesh(*mesh, c.expected)) << c.name;
        // Compares the pointers, not the contents: a second Get must hand back the same mesh
        // object.
        EXPECT_EQ(engine::MeshLibrary::Get(c.name), mesh) << c.name << " is built once and shared";
    }
}

TEST(MeshNames, MalformedNamesGiveAnEmptyMesh) {
    art::RegisterMeshProviders();
    // Among these are a stage and a value that do not exist, too few and too many parts, a letter
    // for a number, a trailing space and an empty number. A name has to match in full, so
    // "building/1/2 " is not read as "building/1/2".
    for (const char* name : {"building/7/2", "building/1/3", "building/1", "building/1/2/3",
                             "building/x/2", "building/1/2 ", "cell/9", "cell/", "ground/1/0"}) {
        auto mesh = engine::MeshLibrary::Get(name);
        // A bad name still gives a mesh object, so a scene with a wrong name draws nothing instead
        // of meeting a null pointer.
        ASSERT_TRUE(mesh) << name;
        EXPECT_EQ(mesh->TriangleCount(), 0u) << name;
    }
}

}  // namespace
