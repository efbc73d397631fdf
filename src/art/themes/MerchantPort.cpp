// Merchant Port: the age of sail and trade. Red brick and white stone, stepped gables,
// copper-green domes, gilt, quays and water; from the town hall on, windows are lit.
#include <cmath>

#include "art/Theme.h"

namespace art {

namespace {

// The builders share this palette, so a changed value recolours many parts at once: kTar alone
// paints doors, bollards, lamp posts and hoist lines.
const Color kBrick = Rgb(170, 74, 58);
const Color kBrickDark = Rgb(136, 58, 48);
const Color kTrim = Rgb(240, 234, 222);
const Color kStone = Rgb(208, 200, 186);
const Color kStoneDark = Rgb(170, 162, 150);
const Color kCopper = Rgb(96, 176, 146);
const Color kCopperDark = Rgb(74, 146, 120);
const Color kGilt = Rgb(232, 190, 72);
const Color kTar = Rgb(64, 54, 50);
const Color kWood = Rgb(144, 102, 66);
const Color kWoodLight = Rgb(176, 134, 90);
const Color kWater = Rgb(64, 126, 186);
const Color kSail = Rgb(242, 236, 216);
const Color kSlate = Rgb(76, 82, 100);
const Color kRoof = Rgb(182, 86, 62);
const Color kQuay = Rgb(184, 178, 166);
const Color kGreen = Rgb(96, 150, 80);
const Color kGlass = Rgb(70, 90, 110);
const Color kRed = Rgb(196, 52, 48);
// The paint for lit windows, used through Window; the lamps of StarFort and TriumphalSeaGate take
// it directly, so they look the same whether lot.lit is set or not.
const Paint kLit(Rgb(255, 212, 124), 0.85f);

// The sines and cosines below need radians while the angles are written in degrees; Frame and
// Quaternion::Euler take degrees and must not get this factor.
constexpr float kDeg = engine::Mathf::Deg2Rad;

void Quay(MeshBuilder& b, const Lot& lot) { Plot(b, lot, kQuay, kStoneDark); }

// A quay with open water along its front: the plot, then the harbour strip.
void Harbour(MeshBuilder& b, const Lot& lot, float waterDepth) {
    // The plot has to be laid for the whole lot first, since the water is a thin strip set into
    // its front edge and not a separate piece of ground.
    Quay(b, lot);
    // Boxes are placed by the centre of their floor, so this strip runs from -lot.r back by
    // waterDepth. It starts 0.18 under the plot top and is 0.2 high, which leaves its surface 0.02
    // above the quay; at the same level or lower the quay would hide it. The 0.02 taken off the
    // width keeps its ends inside the lot.
    b.Box({0, kPlotTop - 0.18f, -lot.r + waterDepth / 2}, {2 * lot.r - 0.02f, 0.2f, waterDepth},
          Paint(kWater, 0.1f));
}

// Builders from TownHall on fetch their window paint here once and reuse it; the smaller houses
// pass kGlass themselves and so ignore lot.lit. PalaceOfMirrors has its own pair of paints.
Paint Window(const Lot& lot) { return lot.lit ? kLit : Paint(kGlass); }

// A stepped gable on the front (−z) face of a house `w` wide, starting at height y.
// Its steps rise from height y to top.
void SteppedGable(MeshBuilder& b, Vector3 base, float w, float depth, float y, float top, int steps,
                  const Color& c) {
    // Dividing by 2 * steps + 1 makes the top block exactly one step wide. With w = 3.4 and steps
    // = 3, stepW is 0.486 and the four blocks are 3.4, 2.43, 1.46 and 0.49 wide.
    float stepW = w / (2 * steps + 1);
    // There is one block more than there are steps, so the rise is shared by steps + 1 blocks.
    // Both y and top are measured from base, not from the ground, so callers subtract kPlotTop
    // from lot.h.
    float stepH = (top - y) / static_cast<float>(steps + 1);
    for (int k = 0; k < steps + 1; ++k) {
        float width = w - 2 * stepW * static_cast<float>(k);
        // The blocks are 0.4 thick and centred 0.2 behind the front face, so their fronts lie
        // flush with the wall below.
        b.Box(base + Vector3{0, y + stepH * static_cast<float>(k), -depth / 2 + 0.2f},
              {width, stepH, 0.4f}, c, kTrim);
    }
}

// Sets n posts at even distances from x0 to x1, both ends included. n must be at least 2, because
// n - 1 divides. From -3.6 to 3.6 with n = 3 the posts stand at -3.6, 0 and 3.6.
void Bollards(MeshBuilder& b, float z, float x0, float x1, int n) {
    for (int k = 0; k < n; ++k)
        b.Cylinder(
            {x0 + (x1 - x0) * static_cast<float>(k) / static_cast<float>(n - 1), kPlotTop, z}, 0.2f,
            0.18f, 0.6f, 5, kTar, kTar);
}

void FishingShack(MeshBuilder& b, const Lot& lot) {
    Harbour(b, lot, 3.0f);
    // In the builders, at is the centre of the floor and size the full extent, so at.y + size.y is
    // the top of the wall. The same pair goes to Opening and Windows, which must get the box they
    // are cut into.
    Vector3 at{0.6f, kPlotTop, 1.0f}, size{3.6f, 2.2f, 3.0f};
    b.Box(at, size, kTar);
    b.Opening(at, size, kFront, -0.6f, 0.8f, 1.5f, kWood);
    b.Opening(at, size, kLeft, 0, 0.6f, 0.5f, kSail, WindowShape::Rect, 1.1f);
    // The roof starts 0.1 below the wall top so that no gap shows at the eaves, and its height is
    // measured from that lowered line, which puts the ridge exactly at lot.h.
    float eaves = kPlotTop + size.y - 0.1f;
    // At 4.0 by 3.6 over walls of 3.6 by 3.0, the roof overhangs by 0.2 at the ends and 0.3 at
    // front and back.
    b.Gable({at.x, eaves, at.z}, 4.0f, 3.6f, lot.h - eaves, kTar, kTar);
    // A jetty into the water, nets drying on poles, a rowing boat.
    b.Box({-2.4f, kPlotTop - 0.05f, -3.0f}, {1.4f, 0.15f, 2.2f}, kWoodLight);
    for (float x : {-3.6f, -1.6f}) b.Box({x, kPlotTop, 1.0f}, {0.15f, 2.0f, 0.15f}, kWood);
    b.Beam({-3.6f, kPlotTop + 1.9f, 1.0f}, {-1.6f, kPlotTop + 1.9f, 1.0f}, 0.1f, kWood);
    // The three strands hang from the rail at height 1.9, starting at x = -3.5, -2.9 and -2.3,
    // which keeps them between the poles at -3.6 and -1.6.
    for (int k = 0; k < 3; ++k)
        b.Beam({-3.5f + 0.6f * static_cast<float>(k), kPlotTop + 1.9f, 1.0f},
               {-3.3f + 0.6f * static_cast<float>(k), kPlotTop + 0.5f, 1.2f}, 0.05f, kSail);
    {
        // The frame moves and turns the boat as one piece, so its hull can be written round its
        // own origin; the braces end the turn before the barrel is placed.
        MeshBuilder::Frame f(b, {1.8f, kPlotTop - 0.1f, -3.0f}, 10);
        b.Extrude({0, 0, 0}, {{-1.2f, 0.35f}, {-0.8f, 0}, {0.8f, 0}, {1.2f, 0.35f}}, 0.9f, kWood,
                  kRed);
    }
    b.Cylinder({3.0f, kPlotTop, 1.0f}, 0.35f, 0.35f, 0.7f, 6, kWood, kWoodLight);
}

void CanalHouse(MeshBuilder& b, const Lot& lot) {
    Harbour(b, lot, 2.0f);
    Vector3 at{0.2f, kPlotTop, 1.2f}, size{3.4f, 4.2f, 4.0f};
    b.Box(at, size, kBrick, kBrickDark);
    b.Windows(at, size, 3, 2, 0.4f, 1.35f, 0.35f, 0.6f, Paint(kGlass), kFront | kLeft);
    b.Opening(at, size, kFront, -0.8f, 0.8f, 1.2f, kTar);
    float top = kPlotTop + size.y;
    // A low cross roof in the builder's own axes; the main roof below runs the other way, from
    // front to back, behind the stepped gable.
    b.Gable(at + Vector3{0, size.y - 0.2f, 0.2f}, 3.0f, 3.4f, 1.6f, kSlate, kBrick);
    {
        // Gable runs its ridge along x, so the frame is turned by 90 degrees to bring the ridge
        // front to back. Inside it the first length, 4.0, is therefore the depth of the house and
        // the second its width.
        MeshBuilder::Frame f(b, at, 90);
        // The roof begins 0.2 under the wall top and gets that 0.2 back in its height, so it still
        // ends at lot.h.
        b.Gable({0, size.y - 0.2f, 0}, 4.0f, 3.2f, lot.h - top + 0.2f, kSlate, kBrickDark);
    }
    // The gable starts at the wall top and its last block ends at lot.h, level with the ridge
    // behind it.
    SteppedGable(b, at, size.x, size.z, size.y, lot.h - kPlotTop, 3, kBrick);
    // The hoist beam sticks out 0.8 from the front wall, half a unit below the roof top; the line
    // that follows drops 1.5 from its outer end, so the two must share that end point.
    b.Beam(at + Vector3{0, lot.h - kPlotTop - 0.5f, -size.z / 2},
           at + Vector3{0, lot.h - kPlotTop - 0.5f, -size.z / 2 - 0.8f}, 0.2f, kWood);
    b.Beam(at + Vector3{0, lot.h - kPlotTop - 0.5f, -size.z / 2 - 0.8f},
           at + Vector3{0, lot.h - kPlotTop - 2.0f, -size.z / 2 - 0.8f}, 0.05f, kTar);
    b.Box({0.2f, kPlotTop, -1.2f}, {1.4f, 0.3f, 0.8f}, kStone);
    Bollards(b, -2.5f, -3.6f, 3.6f, 3);
}

void PrintShop(MeshBuilder& b, const Lot& lot) {
    Quay(b, lot);
    Vector3 at{0, kPlotTop, 1.0f}, size{4.2f, 3.6f, 5.0f};
    b.Box(at, size, kBrick, kBrickDark);
    // The shop front is a box 0.05 larger than the brick walls on each side, because at equal size
    // the two surfaces would coincide. The openings of this storey are given the larger box, so
    // that they land on its face and not behind it.
    b.Box(at, {4.3f, 1.9f, 5.1f}, kTrim);
    b.Opening(at, {4.3f, 1.9f, 5.1f}, kFront, -0.6f, 2.0f, 1.4f, Paint(Rgb(160, 200, 220), 0.2f),
              WindowShape::Rect, 0.3f);
    b.Opening(at, {4.3f, 1.9f, 5.1f}, kFront, 1.4f, 0.7f, 1.6f, kTar);
    b.Opening(at, {4.3f, 1.9f, 5.1f}, kLeft, 0, 2.6f, 1.3f, Paint(Rgb(160, 200, 220), 0.2f),
              WindowShape::Rect, 0.4f);
    // The upper windows start at 2.2, above the 1.9 high shop front, and are measured on the brick
    // box again.
    b.Windows(at, size, 1, 2, 2.2f, 1.2f, 0.45f, 0.8f, Paint(kGlass), kFront | kLeft);
    {
        MeshBuilder::Frame f(b, at + Vector3{0, size.y - 0.2f, 0}, 90);
        // Turned like the canal house roof: 5.4 lies along the 5.0 depth and 4.6 across the 4.2
        // width, an overhang of 0.2 on every side. The height fills what is left up to lot.h.
        b.Gable({0, 0, 0}, 5.4f, 4.6f, lot.h - kPlotTop - size.y + 0.2f, kRoof, kBrick);
    }
    {
        // The awning hangs from the top edge of the shop front at 1.9. The tilt needs a
        // Quaternion, since the plain number given to other frames is only a turn about the
        // vertical axis.
        MeshBuilder::Frame f(b, at + Vector3{-0.4f, 1.9f, -size.z / 2 - 0.5f},
                             Quaternion::Euler(20, 0, 0));
        b.Box({0, 0, 0}, {3.0f, 0.08f, 1.1f}, kGreen);
    }
    // The hanging sign on its bracket, bundles of paper, a lamp post.
    b.Beam({-2.2f, kPlotTop + 2.6f, -1.6f}, {-2.2f, kPlotTop + 2.6f, -2.6f}, 0.12f, kTar);
    b.Box({-2.2f, kPlotTop + 1.7f, -2.4f}, {0.1f, 0.8f, 0.9f}, kGilt);
    b.Box({2.8f, kPlotTop, -2.6f}, {1.0f, 0.8f, 1.0f}, kWood, kWoodLight);
    b.Box({2.8f, kPlotTop + 0.8f, -2.6f}, {0.9f, 0.3f, 0.7f}, kSail);
    b.Box({3.6f, kPlotTop, -1.4f}, {0.8f, 0.5f, 0.6f}, kSail);
    b.Box({3.6f, kPlotTop + 0.5f, -1.4f}, {0.6f, 0.3f, 0.5f}, kSail);
    b.Box({-3.8f, kPlotTop, -3.8f}, {0.14f, 2.6f, 0.14f}, kTar);
    b.Box({-3.8f, kPlotTop + 2.6f, -3.8f}, {0.4f, 0.45f, 0.4f}, Paint(Rgb(255, 220, 140), 0.6f));
    b.Tree({-3.6f, kPlotTop, 3.4f}, 3.4f, TreeKind::Round, kGreen, kWood);
    for (float x : {-1.2f, 1.2f})
        b.Box(at + Vector3{x, 2.2f, -size.z / 2 - 0.2f}, {1.2f, 0.3f, 0.4f}, kWood, kRed);
}

void SpiceWarehouse(MeshBuilder& b, const Lot& lot) {
    Harbour(b, lot, 2.4f);
    Vector3 at{0, kPlotTop, 1.4f}, size{6.0f, 6.8f, 5.4f};
    b.Box(at, size, kBrickDark, kBrick);
    b.Windows(at, size, 4, 3, 0.5f, 1.6f, 0.35f, 0.6f, Paint(kGlass), kLeft | kRight);
    // A column of loading doors, the hoist beam above them.
    for (int k = 0; k < 4; ++k)
        b.Opening(at, size, kFront, 0, 1.3f, 1.2f, kWood, WindowShape::Rect,
                  0.3f + 1.6f * static_cast<float>(k));
    // Two columns on the front leave the middle of the wall to the loading doors, which take 0.65
    // either side of the centre.
    b.Windows(at, size, 4, 2, 0.5f, 1.6f, 0.25f, 0.6f, Paint(kGlass), kFront);
    float top = kPlotTop + size.y;
    // The gable starts 0.6 below the wall top and ends 0.4 below lot.h, so the ridge of the roof
    // behind shows just above it.
    SteppedGable(b, at, size.x, size.z, size.y - 0.6f, lot.h - kPlotTop - 0.4f, 3, kBrickDark);
    {
        MeshBuilder::Frame f(b, at, 90);
        b.Gable({0, size.y - 0.2f, 0}, size.z, size.x - 0.4f, lot.h - top + 0.2f, kSlate,
                kBrickDark);
    }
    b.Beam({0, lot.h - 0.8f, at.z - size.z / 2}, {0, lot.h - 0.8f, at.z - size.z / 2 - 1.2f}, 0.25f,
           kWood);
    // The line hangs 0.1 in from the end of the 1.2 long beam and stops 2.2 above the quay.
    b.Beam({0, lot.h - 0.8f, at.z - size.z / 2 - 1.1f},
           {0, kPlotTop + 2.2f, at.z - size.z / 2 - 1.1f}, 0.05f, kTar);
    // The remainder of k by 3 gives the column and the whole quotient the row: 0, 1 and 2 lie on
    // the quay, while 3 and 4 rest on the first two, 0.5 higher. Their half height of 0.35 is also
    // the height of the lowest centres, so they touch the ground.
    for (int k = 0; k < 5; ++k)
        b.Octa({-3.6f + 0.8f * static_cast<float>(k % 3),
                kPlotTop + 0.35f + 0.5f * static_cast<float>(k / 3), -2.0f},
               {0.4f, 0.35f, 0.35f}, k % 2 ? kGilt : kWoodLight);
    b.Box({3.4f, kPlotTop, -2.0f}, {1.2f, 1.0f, 1.2f}, kWood, kWoodLight);
    b.Box({3.4f, kPlotTop + 1.0f, -2.0f}, {1.0f, 0.8f, 1.0f}, kWood, kWoodLight);
    Bollards(b, -2.9f, -4.6f, 4.6f, 5);
}

void CoffeeHouse(MeshBuilder& b, const Lot& lot) {
    Quay(b, lot);
    // An L of two wings meeting at a corner door, awnings over the terrace.
    Vector3 a{1.2f, kPlotTop, 2.0f}, asize{7.4f, 6.0f, 3.6f};
    // The wings overlap on purpose, in x from -2.5 to -1.2 and in z from 0.2 to 2.4, so that no
    // gap opens at the inner corner of the L.
    Vector3 c{-3.0f, kPlotTop, -0.8f}, csize{3.6f, 6.0f, 6.4f};
    for (auto [at, size] : {std::pair{a, asize}, std::pair{c, csize}}) {
        b.Box(at, size, kStone, kStoneDark);
        // The window count follows from the longer side at 1.6 per window, rounded down: 7.4 / 1.6
        // = 4.6 gives 4, and 6.4 / 1.6 gives 4 as well.
        b.Windows(at, size, 2, static_cast<int>(std::max(size.x, size.z) / 1.6f), 0.5f, 2.2f, 0.4f,
                  0.75f, Paint(kGlass));
        // Each roof slopes in by 0.8 on every side and stops as a flat top at lot.h.
        b.Taper(at + Vector3{0, size.y, 0}, {size.x, size.z}, {size.x - 1.6f, size.z - 1.6f},
                lot.h - kPlotTop - size.y, kSlate, kSlate);
    }
    b.Opening(c, csize, kFront, 0, 1.0f, 1.8f, kTar);
    for (int k = 0; k < 3; ++k) {
        // The z value starts from the front wall of the long wing, 2.0 - 1.8 = 0.2, and goes 0.6
        // outwards. Half of the 1.3 deep cloth covers about 0.61 when tilted by 20 degrees, so its
        // inner edge just meets the wall.
        MeshBuilder::Frame f(
            b, {-0.2f + 2.4f * static_cast<float>(k), kPlotTop + 2.2f, 2.0f - 1.8f - 0.6f},
            Quaternion::Euler(20, 0, 0));
        b.Box({0, 0, 0}, {2.0f, 0.1f, 1.3f}, k % 2 ? kTrim : kRed);
    }
    for (int k = 0; k < 3; ++k) {
        // t is the foot of one table, and its top, stool and parasol hang off it. Changing the
        // step of 2.2 moves whole sets.
        Vector3 t{-0.4f + 2.2f * static_cast<float>(k), kPlotTop, -2.4f};
        b.Cylinder(t, 0.1f, 0.1f, 0.8f, 4, kTar, kTar);
        b.Cylinder(t + Vector3{0, 0.8f, 0}, 0.5f, 0.5f, 0.08f, 6, kTrim, kTrim);
        b.Box(t + Vector3{0, 0, 0.7f}, {0.4f, 0.5f, 0.4f}, kWood);
        // The parasol rests on the pole drawn after it, both at 0.6 and 0.2 from the table foot,
        // and starts at the pole's height of 1.9.
        b.Cone(t + Vector3{0.6f, 1.9f, 0.2f}, 1.0f, 0.5f, 6, k % 2 ? kRed : kTrim);
        b.Box(t + Vector3{0.6f, 0, 0.2f}, {0.06f, 1.9f, 0.06f}, kTar);
    }
    b.Tree({4.6f, kPlotTop, -4.4f}, 3.6f, TreeKind::Round, kGreen, kWood);
}

void CustomsHouse(MeshBuilder& b, const Lot& lot) {
    Harbour(b, lot, 2.6f);
    Vector3 at{0, kPlotTop, 1.6f}, size{10.4f, 6.0f, 6.4f};
    b.Box(at, size, kStone, kStoneDark);
    b.Windows(at, size, 2, 7, 0.6f, 2.6f, 0.4f, 0.7f, Paint(kGlass), kFront | kLeft,
              WindowShape::Arched);
    // The back and right sides repeat the grid of the call above but keep the default window
    // shape, so the rows line up round the corners as long as the numbers match.
    b.Windows(at, size, 2, 7, 0.6f, 2.6f, 0.4f, 0.7f, Paint(kGlass), kBack | kRight);
    // A columned portico with its pediment, a hip roof with a flag.
    for (int k = 0; k < 4; ++k)
        b.Cylinder({-2.1f + 1.4f * static_cast<float>(k), kPlotTop, at.z - size.z / 2 - 0.9f}, 0.3f,
                   0.28f, 5.0f, 6, kTrim, kTrim);
    // The beam lies on the 5.0 high columns and is deep enough, from z = -3.0 to -1.4, to cover
    // them and still reach 0.2 into the front wall at -1.6.
    b.Box({0, kPlotTop + 5.0f, at.z - size.z / 2 - 0.6f}, {5.2f, 0.8f, 1.6f}, kTrim, kTrim);
    {
        // The pediment sits at 5.8, the 5.0 of the columns plus the 0.8 of the beam. The frame has
        // no turn and just moves the origin, so the triangle can be written round its own middle.
        MeshBuilder::Frame f(b, {0, kPlotTop + 5.8f, at.z - size.z / 2 - 0.6f}, 0);
        b.Extrude({0, 0, 0}, {{-2.6f, 0}, {2.6f, 0}, {0, 1.2f}}, 1.6f, kTrim, kTrim);
    }
    float roof = kPlotTop + size.y;
    b.Taper(at + Vector3{0, size.y, 0}, {10.8f, 6.8f}, {5.0f, 1.2f}, 2.6f, kSlate, kSlate);
    // The flagpole starts on the flat top of the 2.6 high roof and gets the rest of lot.h as its
    // length, so lot.h must exceed kPlotTop + 8.6.
    b.Flag(at + Vector3{0, size.y + 2.6f, 0}, lot.h - roof - 2.6f, 0.8f, kTar, kRed);
    Bollards(b, -5.5f, -5.6f, 5.6f, 4);
    for (int k = 0; k < 3; ++k)
        b.Box({-5.4f + 1.2f * static_cast<float>(k), kPlotTop, -4.6f}, {1.0f, 0.9f, 1.0f}, kWood,
              kWoodLight);
}

// A clock face on the front of a tower, turned by yaw.
void ClockFace(MeshBuilder& b, Vector3 centre, float r, float yaw, bool lit) {
    // The right-hand turn acts first: it tips the disc so that its axis points to the front, and
    // then the yaw swings it to its side of the tower. In the other order the faces at the sides
    // would not stand upright against their walls.
    MeshBuilder::Frame f(b, centre, Quaternion::Euler(0, yaw, 0) * Quaternion::Euler(-90, 0, 0));
    b.Cylinder({0, 0, 0}, r, r, 0.12f, 12, kGilt, Paint(Rgb(250, 246, 230), lit ? 0.7f : 0.0f));
    // Inside the frame, local y points out of the wall, so the hands start at 0.12, the thickness
    // of the disc. One runs from the centre to 0.6 r, the other to about 0.45 r at a right angle
    // to it.
    b.Box({0, 0.12f, r * 0.3f}, {0.08f, 0.04f, r * 0.6f}, kTar);
    b.Box({r * 0.22f, 0.12f, 0}, {r * 0.45f, 0.04f, 0.08f}, kTar);
}

void ClockTower(MeshBuilder& b, const Lot& lot) {
    Quay(b, lot);
    Vector3 at{0.4f, kPlotTop, 0.8f};
    float shaft = 9.8f, s = 3.6f;
    b.Box(at, {s + 0.6f, 1.2f, s + 0.6f}, kStone, kStoneDark);
    b.Box(at, {s, shaft, s}, kBrick, kBrickDark);
    // The bands are 0.1 wider than the shaft in all, which lets them stand out 0.05 from the brick
    // instead of vanishing in it.
    for (float y : {3.6f, 7.0f}) b.Box(at + Vector3{0, y, 0}, {s + 0.1f, 0.3f, s + 0.1f}, kTrim);
    b.Windows(at, {s, shaft, s}, 2, 1, 1.6f, 3.4f, 0.3f, 0.6f, Paint(kGlass), kAllSides,
              WindowShape::Arched);
    b.Opening(at, {s, shaft, s}, kFront, 0, 1.2f, 2.0f, kTar, WindowShape::Arched);
    // The clock stage with a gilded face on every side, then the copper lantern and spire.
    Vector3 stage = at + Vector3{0, shaft, 0};
    b.Box(stage, {s + 0.4f, 2.4f, s + 0.4f}, kTrim, kTrim);
    for (int k = 0; k < 4; ++k) {
        float yaw = 90.0f * static_cast<float>(k);
        // The offset to the front, half the 4.0 wide stage plus 0.06, is turned by the same yaw
        // that ClockFace gets. Position and direction must use one angle, or a face would end up
        // on one wall and look along another.
        Vector3 d = engine::Quaternion::Euler(0, yaw, 0) * Vector3{0, 0, -(s + 0.4f) / 2 - 0.06f};
        ClockFace(b, stage + Vector3{0, 1.2f, 0} + d, 0.95f, yaw, lot.lit);
    }
    float lantern = stage.y + 2.4f;
    // The final 22.5 is half of the 45 degrees between an octagon's corners. Lantern and spire
    // share it, so their edges meet.
    b.Cylinder({at.x, lantern, at.z}, 1.4f, 1.2f, 1.6f, 8, kCopper, kCopperDark, 22.5f);
    // The spire takes what remains between the lantern and 0.6 below the top. The parts under it
    // add up to 13.8, so lot.h has to be more than kPlotTop + 14.4, or its height would be zero or
    // negative.
    b.Cylinder({at.x, lantern + 1.6f, at.z}, 1.3f, 0, lot.h - lantern - 1.6f - 0.6f, 8, kCopper,
               kCopper, 22.5f);
    // With a half height of 0.35 the ball ends exactly at lot.h; the rod drawn next joins it to
    // the tip of the spire.
    b.Octa({at.x, lot.h - 0.35f, at.z}, {0.25f, 0.35f, 0.25f}, kGilt);
    b.Beam({at.x, lot.h - 0.9f, at.z}, {at.x, lot.h - 0.4f, at.z}, 0.1f, kGilt);
    // The square round it: trees, benches and lamps.
    for (float x : {-5.0f, 5.0f})
        b.Tree({x, kPlotTop, -4.8f}, 3.8f, TreeKind::Round, kGreen, kWood);
    for (int k = 0; k < 2; ++k)
        b.Box({-4.8f + 9.6f * static_cast<float>(k), kPlotTop, 4.6f}, {1.6f, 0.5f, 0.6f}, kWood);
    for (float x : {-2.6f, 3.4f}) {
        b.Box({x, kPlotTop, -4.6f}, {0.14f, 2.6f, 0.14f}, kTar);
        b.Box({x, kPlotTop + 2.6f, -4.6f}, {0.4f, 0.45f, 0.4f}, Paint(Rgb(255, 220, 140), 0.6f));
    }
}

void Shipyard(MeshBuilder& b, const Lot& lot) {
    Harbour(b, lot, 4.6f);
    // The slipway runs down into the water; on it the half-built galleon, its ribs bare aft.
    {
        // The turn by -90 degrees lays the ramp's profile along the yard, its 0.2 high end at the
        // water and its 1.0 high end at the back.
        MeshBuilder::Frame f(b, {0.6f, kPlotTop, 1.0f}, -90);
        b.Extrude({-4.6f, 0, 0}, {{-1.6f, -0.2f}, {10.6f, -0.2f}, {10.6f, 1.0f}, {-1.6f, 0.2f}},
                  4.4f, kWood, kWoodLight);
    }
    // The keel point is the origin for ribs, planks and mast, so the ship can be moved by changing
    // it alone. Its 1.0 matches the high end of the slipway.
    Vector3 keel{0.6f, kPlotTop + 1.0f, 1.0f};
    const int ribs = 6;
    for (int k = 0; k < ribs; ++k) {
        float z = -4.2f + 1.5f * static_cast<float>(k);
        // Half widths are symmetric about 2.5, the middle of the indices 0 to 5: 1.5, 1.78, 2.06,
        // 2.06, 1.78 and 1.5. A different number of ribs needs a different middle.
        float w = 2.2f - std::fabs(static_cast<float>(k) - 2.5f) * 0.28f;
        float hh = 3.2f;
        Vector3 c = keel + Vector3{0, 0, z};
        // Each side of a rib is two beams that share the point at half height, flaring quickly up
        // to w and then almost upright to 1.05 w.
        b.Beam(c, c + Vector3{-w, hh * 0.5f, 0}, 0.25f, kWood);
        b.Beam(c + Vector3{-w, hh * 0.5f, 0}, c + Vector3{-w * 1.05f, hh, 0}, 0.25f, kWood);
        b.Beam(c, c + Vector3{w, hh * 0.5f, 0}, 0.25f, kWood);
        b.Beam(c + Vector3{w, hh * 0.5f, 0}, c + Vector3{w * 1.05f, hh, 0}, 0.25f, kWood);
        // Planks go on behind the first three ribs only. Each is 1.5 long, the distance between
        // ribs, and is centred half of that behind its own rib, so the planking runs unbroken up
        // to the fourth.
        if (k < 3) {
            b.Box(c + Vector3{-w * 0.6f, 0.1f, 0.75f}, {0.3f, hh * 0.6f, 1.5f}, kTar);
            b.Box(c + Vector3{w * 0.6f, 0.1f, 0.75f}, {0.3f, hh * 0.6f, 1.5f}, kTar);
        }
    }
    b.Beam(keel + Vector3{0, 0, -5.6f}, keel + Vector3{0, 0, 4.8f}, 0.5f, kTar);
    b.Box(keel + Vector3{0, 0, -1.8f}, {0.35f, 8.0f, 0.35f}, kWood);
    // Wooden cranes: A-frames with a jib, the tallest thing in the yard.
    for (float x : {-5.6f, 5.4f}) {
        // The sign of x selects the crane: the left one stands further back and reaches lot.h, the
        // right one is 2.4 lower and nearer the water.
        Vector3 foot{x, kPlotTop, x < 0 ? 2.6f : -0.6f};
        float top = x < 0 ? lot.h : lot.h - 2.4f;
        b.Beam(foot + Vector3{0, 0, -1.2f}, {foot.x, top - 0.4f, foot.z}, 0.35f, kWood);
        b.Beam(foot + Vector3{0, 0, 1.2f}, {foot.x, top - 0.4f, foot.z}, 0.35f, kWood);
        b.Beam(foot + Vector3{0, 3.0f, -0.85f}, foot + Vector3{0, 3.0f, 0.85f}, 0.2f, kWood);
        b.Box({foot.x, top - 0.6f, foot.z}, {0.5f, 0.6f, 0.5f}, kTar);
        // The tip leans from either side towards the ship, and the line and its load are placed
        // from it: the line is 4.0 long and the 0.6 high load starts at 4.6, so its top meets the
        // end of the line.
        Vector3 tip{x < 0 ? -1.8f : 2.6f, top - 1.8f, foot.z - 0.5f};
        b.Beam({foot.x, top - 0.8f, foot.z}, tip, 0.3f, kWoodLight);
        b.Beam(tip, tip - Vector3{0, 4.0f, 0}, 0.06f, kTar);
        b.Box(tip - Vector3{0, 4.6f, 0}, {0.8f, 0.6f, 0.6f}, kWood);
    }
    b.Box({-5.6f, kPlotTop, -2.6f}, {2.2f, 0.9f, 2.6f}, kWoodLight, kWood);
    b.Box({5.4f, kPlotTop, 4.8f}, {2.4f, 2.6f, 3.4f}, kBrick, kBrickDark);
    b.Gable({5.4f, kPlotTop + 2.5f, 4.8f}, 2.6f, 3.8f, 1.2f, kSlate, kBrick);
}

void TownHall(MeshBuilder& b, const Lot& lot) {
    Quay(b, lot);
    Paint window = Window(lot);
    Vector3 at{0, kPlotTop, 1.6f}, size{12.4f, 8.4f, 7.6f};
    b.Box(at, {size.x + 0.4f, 1.2f, size.z + 0.4f}, kStone, kStoneDark);
    b.Box(at, size, kBrick, kBrickDark);
    b.Windows(at, size, 3, 7, 1.0f, 2.4f, 0.4f, 0.72f, window, kAllSides, WindowShape::Arched);
    // The bands lie at 1.0 + 2.4 and 1.0 + 4.8, the starts of the second and third window rows. If
    // the rows change, these two heights must follow.
    for (float y : {3.4f, 5.8f})
        b.Box(at + Vector3{0, y, 0}, {size.x + 0.1f, 0.25f, size.z + 0.1f}, kTrim);
    // The balcony over the door.
    b.Box(at + Vector3{0, 3.4f, -size.z / 2 - 0.6f}, {3.6f, 0.25f, 1.2f}, kTrim, kTrim);
    // The rail stands on the balcony floor, 3.4 plus its thickness of 0.25, and its outer side is
    // level with the floor's edge at 1.2 from the wall.
    b.Box(at + Vector3{0, 3.65f, -size.z / 2 - 1.15f}, {3.6f, 0.7f, 0.1f}, kGilt);
    b.Opening(at, size, kFront, 0, 1.6f, 2.8f, kTar, WindowShape::Arched);
    float eaves = kPlotTop + size.y;
    b.Taper(at + Vector3{0, size.y, 0}, {size.x + 0.4f, size.z + 0.4f}, {size.x - 4.0f, 1.4f}, 3.0f,
            kSlate, kSlate);
    // The central belfry: square stage, octagonal lantern, copper cupola and gilt vane.
    Vector3 belfry{0, eaves + 1.0f, 1.6f};
    b.Box(belfry, {2.6f, 3.2f, 2.6f}, kTrim, kTrim);
    b.Windows(belfry, {2.6f, 3.2f, 2.6f}, 1, 1, 0.8f, 2.2f, 0.5f, 0.8f, window, kAllSides,
              WindowShape::Arched);
    b.Cylinder(belfry + Vector3{0, 3.2f, 0}, 1.2f, 1.0f, 1.4f, 8, kCopper, kCopperDark, 22.5f);
    // The 4.6 is the square stage of 3.2 plus the lantern of 1.4; it has to change with either of
    // them.
    float dome = belfry.y + 4.6f;
    b.Dome({0, dome, 1.6f}, 1.1f, 1.2f, 8, 2, kCopper);
    // The vane starts 0.1 inside the 1.2 high cupola and ends at lot.h. The stack under it needs
    // kPlotTop + 15.1, so lot.h must be greater.
    b.Cone({0, dome + 1.1f, 1.6f}, 0.25f, lot.h - dome - 1.1f, 4, kGilt);
    b.Tree({-5.6f, kPlotTop, -5.6f}, 4.0f, TreeKind::Round, kGreen, kWood);
    b.Tree({5.6f, kPlotTop, -5.6f}, 4.0f, TreeKind::Round, kGreen, kWood);
}

void MerchantExchange(MeshBuilder& b, const Lot& lot) {
    Quay(b, lot);
    Paint window = Window(lot);
    // Four wings round an arcaded court.
    const float wall = 8.0f, depth = 3.2f, outer = 14.0f;
    for (int k = 0; k < 4; ++k) {
        // Each wing is built as the front one and then turned about the middle of the court, at z
        // = 0.4, by 0, 90, 180 or 270 degrees.
        MeshBuilder::Frame f(b, {0, kPlotTop, 0.4f}, 90.0f * static_cast<float>(k));
        // Even wings take the full 14.0 and odd ones lose a wing depth at both ends, 14.0 - 6.4 =
        // 7.6, so they fit between the others without overlapping at the corners. The centre line
        // lies 5.4 from the middle, which puts the outer walls at 7.0.
        Vector3 at{0, 0, -(outer - depth) / 2}, size{outer - (k % 2 ? 2 * depth : 0), wall, depth};
        b.Box(at, size, kStone, kStoneDark);
        b.Windows(at, size, 1, 5, 0.2f, 3.2f, 0.6f, 0.85f, Paint(kTar), kFront | kBack,
                  WindowShape::Arched);
        b.Windows(at, size, 2, 5, 3.8f, 2.0f, 0.4f, 0.7f, window, kFront | kBack);
        b.Box(at + Vector3{0, 3.4f, 0}, {size.x + 0.1f, 0.3f, depth + 0.1f}, kTrim);
        b.Gable({0, wall - 0.2f, at.z}, size.x + (k % 2 ? 0 : 0.2f), depth + 0.4f, 1.8f, kRoof,
                kStone);
    }
    b.Box({0, kPlotTop, 0.4f}, {7.0f, 0.05f, 7.0f}, kStoneDark);
    b.Cylinder({0, kPlotTop, 0.4f}, 1.0f, 1.0f, 0.6f, 8, kTrim, Paint(kWater, 0.2f));
    b.Cylinder({0, kPlotTop + 0.6f, 0.4f}, 0.15f, 0.15f, 1.4f, 5, kTrim, kGilt);
    // The small tower over the entrance, with a copper cupola.
    Vector3 tower{0, kPlotTop + wall, -5.0f};
    // The last 3.0 up to lot.h are kept for the cupola and vane. For lot.h = 20 the shaft is 9.0
    // less kPlotTop, and its window is sized as a share of that.
    float th = lot.h - tower.y - 3.0f;
    b.Box(tower, {2.4f, th, 2.4f}, kBrick, kBrickDark);
    b.Windows(tower, {2.4f, th, 2.4f}, 1, 1, th * 0.4f, th * 0.5f, 0.4f, 0.8f, window, kAllSides,
              WindowShape::Arched);
    b.Dome(tower + Vector3{0, th, 0}, 1.3f, 1.6f, 8, 2, kCopper);
    // The vane starts 0.1 inside the 1.6 high cupola. What remains is 3.0 - 1.5, so it is 1.5 long
    // for any lot.h.
    b.Cone(tower + Vector3{0, th + 1.5f, 0}, 0.3f, lot.h - tower.y - th - 1.5f, 4, kGilt);
    for (float x : {-5.6f, -2.2f, 2.2f, 5.6f})
        b.Flag({x, kPlotTop + wall, -6.4f}, 2.4f, 0.6f, kTar, kRed);
}

void OperaHouse(MeshBuilder& b, const Lot& lot) {
    Quay(b, lot);
    Paint window = Window(lot);
    // The hall behind, the great green dome over it.
    Vector3 hall{0, kPlotTop, 2.4f}, hsize{12.0f, 8.0f, 9.6f};
    b.Box(hall, hsize, kStone, kStoneDark);
    b.Windows(hall, hsize, 1, 6, 3.0f, 3.2f, 0.35f, 0.7f, window, kLeft | kRight,
              WindowShape::Arched);
    float roof = kPlotTop + hsize.y;
    b.Box(hall + Vector3{0, hsize.y, 0}, {12.4f, 0.5f, 10.0f}, kTrim, kSlate);
    b.Cylinder({0, roof + 0.5f, 3.0f}, 3.6f, 3.6f, 2.4f, 12, kTrim, kTrim);
    b.Windows({0, roof + 0.5f, 3.0f}, {6.0f, 2.4f, 6.0f}, 1, 3, 0.5f, 1.5f, 0.35f, 0.9f, window);
    // The dome sits on a roof slab of 0.5 and a drum of 2.4, together the 2.9 added here.
    float dome = roof + 2.9f;
    b.Dome({0, dome, 3.0f}, 3.8f, 4.8f, 12, 4, kCopper);
    for (int k = 0; k < 6; ++k) {
        float a = (15.0f + 60.0f * static_cast<float>(k)) * kDeg;
        b.Beam({3.75f * std::cos(a), dome, 3.0f + 3.75f * std::sin(a)},
               {1.2f * std::cos(a), dome + 4.4f, 3.0f + 1.2f * std::sin(a)}, 0.22f, kGilt);
    }
    b.Cylinder({0, dome + 4.6f, 3.0f}, 0.7f, 0.6f, 1.2f, 8, kGilt, kGilt);
    // The golden tip takes up any change of lot.h; drum, dome and lantern keep their sizes. It
    // begins 16.7 above the plot, so lot.h must be more than kPlotTop + 16.7.
    b.Cone({0, dome + 5.8f, 3.0f}, 0.5f, lot.h - dome - 5.8f, 6, kGilt);
    // The ornate front: a columned loggia, arched doors, pediment and statues.
    Vector3 front{0, kPlotTop, -3.8f}, fsize{13.0f, 9.4f, 3.2f};
    b.Box(front, fsize, kTrim, kStone);
    // The ground arches need their own choice of paint: unlit they are dark as open doorways,
    // where Window would give glass.
    b.Windows(front, fsize, 1, 5, 0.2f, 3.2f, 0.6f, 0.85f, lot.lit ? kLit : Paint(kTar), kFront,
              WindowShape::Arched);
    // Six columns from x = -5.2 to 5.2 stand on the balcony and are 4.6 high, so they end at 8.2,
    // where the gilt band begins.
    for (int k = 0; k < 6; ++k)
        b.Cylinder({-5.2f + 2.08f * static_cast<float>(k), kPlotTop + 3.6f, -5.5f}, 0.32f, 0.3f,
                   4.6f, 6, kStone, kStone);
    b.Windows(front, fsize, 1, 5, 4.2f, 3.6f, 0.4f, 0.8f, window, kFront | kLeft | kRight,
              WindowShape::Arched);
    b.Box(front + Vector3{0, 3.4f, -1.7f}, {13.0f, 0.3f, 0.6f}, kTrim, kTrim);
    b.Box(front + Vector3{0, 8.2f, -1.7f}, {13.0f, 0.4f, 0.5f}, kGilt);
    {
        MeshBuilder::Frame f(b, front + Vector3{0, fsize.y, 0}, 0);
        b.Extrude({0, 0, 0}, {{-4.0f, 0}, {4.0f, 0}, {0, 1.8f}}, 3.0f, kTrim, kStone);
    }
    for (float x : {-6.0f, -4.8f, 4.8f, 6.0f}) {
        b.Box({x, kPlotTop + fsize.y, -3.8f}, {0.5f, 0.5f, 0.5f}, kStone);
        // Lathe turns a list of radius and height pairs. In this theme its last argument is true
        // for outlines that stop at some width, as here at 0.22, and false for those that close to
        // a point.
        b.Lathe({x, kPlotTop + fsize.y + 0.5f, -3.8f},
                {{0.25f, 0}, {0.3f, 0.8f}, {0.15f, 1.2f}, {0.22f, 1.4f}}, 5, {kGilt}, true);
    }
    // The middle statue stands on the peak of the pediment, so its base repeats the pediment's
    // height of 1.8.
    b.Lathe({0, kPlotTop + fsize.y + 1.8f, -3.8f},
            {{0.3f, 0}, {0.35f, 1.0f}, {0.18f, 1.5f}, {0.26f, 1.8f}}, 5, {kGilt}, true);
}

void StarFort(MeshBuilder& b, const Lot& lot) {
    // Plot is called directly instead of through Quay, because here the whole lot is painted as
    // water and the fort rises from it.
    Plot(b, lot, Paint(kWater, 0.1f), kStoneDark);
    Paint window = Window(lot);
    // A pentagon of earth-topped walls with a pointed bastion at each corner, cannons on every
    // point.
    const float wall = 2.4f, R = 5.0f;
    std::vector<Vector2> pentagon;
    for (int k = 0; k < 5; ++k) {
        // Corners are 72 degrees apart, starting with the one at the back. That puts a flat side,
        // not a corner, towards the front at 270 degrees.
        float a = (90.0f + 72.0f * static_cast<float>(k)) * kDeg;
        pentagon.push_back({R * std::cos(a), R * std::sin(a)});
    }
    b.Prism({0, kPlotTop, 0.4f}, pentagon, wall, kStone, kGreen);
    for (int k = 0; k < 5; ++k) {
        float a = (90.0f + 72.0f * static_cast<float>(k)) * kDeg;
        // dir points from the fort's centre to this corner and side is at a right angle to it.
        // Both have length 1, so the bastion can be laid out in plain distances along and across.
        Vector2 dir{std::cos(a), std::sin(a)}, side{-dir.y, dir.x};
        // Gives a point in lot coordinates with a height of 0, which is why the users below add
        // up, the height of the wall top.
        auto at = [&](float along, float across) {
            return Vector3{dir.x * along + side.x * across, 0,
                           0.4f + dir.y * along + side.y * across};
        };
        // Prism adds its own base of z = 0.4 to the outline, so the 0.4 that at has put in must
        // come off again; otherwise the bastions would sit 0.4 too far back.
        auto flat = [&](float along, float across) {
            Vector3 p = at(along, across);
            return Vector2{p.x, p.z - 0.4f};
        };
        // A kite with its point at 7.4, its shoulders at 3.4 and its tail at 2.2. The tail lies
        // well inside the pentagon, so bastion and wall join, and the equal height makes one level
        // top.
        b.Prism({0, kPlotTop, 0.4f},
                {flat(R - 1.6f, -2.4f), flat(7.4f, 0), flat(R - 1.6f, 2.4f), flat(R - 2.8f, 0)},
                wall, kStone, kGreen);
        Vector3 up{0, kPlotTop + wall, 0};
        b.Beam(at(6.2f, 0) + up + Vector3{0, 0.3f, 0}, at(7.1f, 0) + up + Vector3{0, 0.45f, 0},
               0.35f, kTar);
        for (float s : {-1.0f, 1.0f})
            b.Beam(at(5.2f, s) + up + Vector3{0, 0.3f, 0},
                   at(5.6f, s * 2.2f) + up + Vector3{0, 0.4f, 0}, 0.3f, kTar);
        // A sentry box on the point, a ravelin in the moat between this bastion and the next.
        b.Box(at(6.0f, 0) + up, {0.7f, 1.2f, 0.7f}, kStoneDark, kSlate);
        b.Cone(at(6.0f, 0) + up + Vector3{0, 1.2f, 0}, 0.55f, 0.6f, 4, kSlate, 45);
        // Half of the 72 degree step leads to the middle of the next side. The wall there is about
        // 4.05 from the centre and the ravelin begins at 5.4, so water stays between them.
        float mid = a + 36.0f * kDeg;
        Vector2 md{std::cos(mid), std::sin(mid)}, ms{-md.y, md.x};
        b.Prism({0, kPlotTop - 0.1f, 0.4f},
                {{md.x * 5.4f - ms.x, md.y * 5.4f - ms.y},
                 {md.x * 7.2f, md.y * 7.2f},
                 {md.x * 5.4f + ms.x, md.y * 5.4f + ms.y}},
                1.2f, kStone, kGreen);
    }
    b.Box({0, kPlotTop, -5.6f}, {1.6f, 0.4f, 3.4f}, kWood);
    // Barracks and a chapel inside, the governor's keep in the middle with its copper dome and the
    // flag.
    Vector3 yard{0, kPlotTop + wall, 0.4f};
    for (float x : {-2.4f, 2.4f}) {
        b.Box(yard + Vector3{x, 0, 2.2f}, {2.0f, 1.6f, 1.2f}, kBrick, kBrickDark);
        b.Gable(yard + Vector3{x, 1.5f, 2.2f}, 2.2f, 1.6f, 0.8f, kRoof, kBrick);
        b.Windows(yard + Vector3{x, 0, 2.2f}, {2.0f, 1.6f, 1.2f}, 1, 2, 0.5f, 0.8f, 0.4f, 0.8f,
                  window, kFront);
    }
    b.Box(yard + Vector3{-2.8f, 0, -1.0f}, {1.4f, 1.8f, 2.0f}, kTrim, kTrim);
    b.Cone(yard + Vector3{-2.8f, 1.8f, -1.4f}, 0.5f, 2.0f, 4, kCopper, 45);
    for (Vector3 t : {Vector3{2.6f, 0, -1.4f}, Vector3{0.2f, 0, -2.8f}})
        b.Tree(yard + t, 2.0f, TreeKind::Round, kGreen, kWood);
    Vector3 keep = yard;
    // The keep leaves 7.0 below lot.h for its parapet, dome and flag. For lot.h = 24 it is 14.6
    // less kPlotTop high, and the spacing of its window rows grows with it.
    float kh = lot.h - keep.y - 7.0f;
    b.Box(keep, {3.6f, kh, 3.6f}, kBrick, kBrickDark);
    b.Windows(keep, {3.6f, kh, 3.6f}, 3, 2, 0.8f, kh / 3.2f, 0.3f, 0.6f, window, kAllSides,
              WindowShape::Arched);
    for (float dx : {-1.8f, 1.8f})
        for (float dz : {-1.8f, 1.8f}) {
            // The corner turrets hang on the upper 1.6 of the keep and end level with its top,
            // where their cones begin.
            b.Cylinder(keep + Vector3{dx, kh - 1.6f, dz}, 0.45f, 0.45f, 1.6f, 6, kTrim, kTrim);
            b.Cone(keep + Vector3{dx, kh, dz}, 0.55f, 1.0f, 6, kCopper);
        }
    b.Box(keep + Vector3{0, kh, 0}, {3.8f, 0.4f, 3.8f}, kTrim);
    b.Dome(keep + Vector3{0, kh + 0.4f, 0}, 1.8f, 2.0f, 10, 3, kCopper);
    // The pole starts 0.2 inside the dome, which ends at kh + 2.4. Its length works out at 7.0 -
    // 2.2 = 4.8 for any lot.h.
    b.Flag(keep + Vector3{0, kh + 2.2f, 0}, lot.h - keep.y - kh - 2.2f, 1.4f, kTar, kRed);
    for (int k = 0; k < 5; ++k) {
        // Starting at 126, half a step past the first corner, puts the lamps opposite the middle
        // of each side, between the bastions.
        float a = (126.0f + 72.0f * static_cast<float>(k)) * kDeg;
        b.Box({3.4f * std::cos(a), kPlotTop + wall, 0.4f + 3.4f * std::sin(a)},
              {0.12f, 1.8f, 0.12f}, kTar);
        b.Octa({3.4f * std::cos(a), kPlotTop + wall + 2.0f, 0.4f + 3.4f * std::sin(a)},
               {0.22f, 0.3f, 0.22f}, kLit);
    }
}

void GreatDomeBasilica(MeshBuilder& b, const Lot& lot) {
    Quay(b, lot);
    Paint window = Window(lot);
    // The church block, the tall drum with its windows, the ribbed dome, the golden lantern.
    Vector3 at{0, kPlotTop, 2.4f}, size{11.0f, 9.6f, 9.0f};
    b.Box(at, size, kTrim, kStone);
    b.Windows(at, size, 2, 5, 1.2f, 3.8f, 0.35f, 0.75f, window, kAllSides, WindowShape::Arched);
    // From here y is the running height of the stack: each part is placed at y and then its height
    // is added. The order of these lines is therefore the order of the building from bottom to
    // top.
    float y = kPlotTop + size.y;
    b.Box(at + Vector3{0, size.y, 0}, {11.4f, 0.5f, 9.4f}, kStone, kSlate);
    y += 0.5f;
    const float r = 4.6f, drum = 5.4f;
    b.Cylinder({0, y, 2.4f}, r, r, drum, 16, kTrim, kTrim);
    b.Windows({0, y, 2.4f}, {7.6f, drum, 7.6f}, 1, 3, 1.0f, 3.2f, 0.35f, 0.85f, window, kAllSides,
              WindowShape::Arched);
    // The eight piers use the same angles as the ribs of the dome further down, so each rib
    // carries on the line of a pier.
    for (int k = 0; k < 8; ++k) {
        float a = (11.25f + 45.0f * static_cast<float>(k)) * kDeg;
        b.Box({(r + 0.2f) * std::cos(a), y, 2.4f + (r + 0.2f) * std::sin(a)}, {0.5f, drum, 0.5f},
              kStone, kStone);
    }
    y += drum;
    b.Cylinder({0, y, 2.4f}, r + 0.3f, r + 0.3f, 0.4f, 16, kStone, kStone);
    y += 0.4f;
    float lantern = 6.6f;
    // The dome is the part that stretches: block, slab, drum and ring take 15.9 and the lantern
    // 6.6. For lot.h = 33 it is 10.5 less kPlotTop high, and lot.h must exceed kPlotTop + 22.5.
    float domeH = lot.h - y - lantern;
    b.Dome({0, y, 2.4f}, r, domeH, 16, 5, kCopper);
    for (int k = 0; k < 8; ++k) {
        float a = (11.25f + 45.0f * static_cast<float>(k)) * kDeg;
        // A rib is bent at half height because one straight beam from the rim to the crown would
        // cut through the inside of the dome. The points are shares of r and domeH, so they follow
        // the dome when it changes.
        Vector3 p0{(r + 0.05f) * std::cos(a), y, 2.4f + (r + 0.05f) * std::sin(a)};
        Vector3 p1{r * 0.86f * std::cos(a), y + domeH * 0.5f, 2.4f + r * 0.86f * std::sin(a)};
        Vector3 p2{r * 0.36f * std::cos(a), y + domeH * 0.92f, 2.4f + r * 0.36f * std::sin(a)};
        b.Beam(p0, p1, 0.3f, kTrim);
        b.Beam(p1, p2, 0.3f, kTrim);
    }
    // The lantern is sunk 0.2 into the crown, where the dome is narrower than the lantern's foot.
    // The heights that follow are measured from this lowered point, and the tip still ends at
    // lot.h.
    float top = y + domeH - 0.2f;
    Paint gold(kGilt, lot.lit ? 0.6f : 0.2f);
    b.Cylinder({0, top, 2.4f}, 1.0f, 0.9f, 2.2f, 8, gold, gold);
    b.Dome({0, top + 2.2f, 2.4f}, 0.9f, 0.9f, 8, 2, kGilt);
    b.Cone({0, top + 3.0f, 2.4f}, 0.2f, lot.h - top - 3.0f, 4, kGilt);
    // The colonnade arms reaching round the square before it.
    for (float side : {-1.0f, 1.0f}) {
        for (int k = 0; k < 6; ++k) {
            // Both arms start at the sides and sweep 70 degrees towards the front, the left one
            // counting up from 180 and the right one down from 360, which makes them mirror
            // images. The last columns stand at about x = -2.2 and 2.2, leaving the way in open.
            float a = (side < 0 ? 180.0f + 14.0f * static_cast<float>(k)
                                : 360.0f - 14.0f * static_cast<float>(k)) *
                      kDeg;
            b.Cylinder({6.4f * std::cos(a), kPlotTop, -3.6f + 3.6f * std::sin(a)}, 0.3f, 0.28f,
                       3.4f, 6, kTrim, kTrim);
        }
        b.Box({side * 5.6f, kPlotTop + 3.4f, -5.2f}, {2.8f, 0.5f, 1.0f}, kStone, kTrim);
        b.Box({side * 6.2f, kPlotTop + 3.4f, -3.4f}, {1.0f, 0.5f, 3.2f}, kStone, kTrim);
    }
    b.Box({0, kPlotTop, -4.6f}, {0.8f, 4.8f, 0.8f}, kStoneDark, kGilt);
}

void PalaceOfMirrors(MeshBuilder& b, const Lot& lot) {
    Quay(b, lot);
    // Unlit windows here are a pale mirror tone instead of the dark glass that Window would
    // return.
    Paint mirror = lot.lit ? Paint(Rgb(255, 226, 160), 0.85f) : Paint(Rgb(170, 200, 220), 0.2f);
    // A long gilded palace: wings either side of a towered centre, rows of tall windows.
    for (float side : {-1.0f, 1.0f}) {
        // The wings reach in to 1.0 from the middle and the centre block out to 1.8, so they
        // overlap and leave no slit; the centre also stands 1.3 further forward.
        Vector3 wing{side * 4.4f, kPlotTop, 3.0f}, size{6.8f, 8.0f, 5.0f};
        b.Box(wing, size, kTrim, kStone);
        b.Windows(wing, size, 2, 5, 0.8f, 3.4f, 0.45f, 0.85f, mirror, kAllSides,
                  WindowShape::Arched);
        b.Box(wing + Vector3{0, size.y, 0}, {size.x + 0.2f, 0.4f, size.z + 0.2f}, kGilt);
        b.Taper(wing + Vector3{0, size.y + 0.4f, 0}, {size.x, size.z},
                {size.x - 2.0f, size.z - 2.0f}, 1.6f, kSlate, kSlate);
        // The statues stand on the gilt cornice, so their 0.4 must match its height. Their outline
        // closes to a point, hence the false.
        for (int k = 0; k < 4; ++k)
            b.Lathe(wing + Vector3{-2.7f + 1.8f * static_cast<float>(k), size.y + 0.4f, -2.4f},
                    {{0.2f, 0}, {0.25f, 0.6f}, {0, 1.0f}}, 5, {kGilt}, false);
    }
    Vector3 centre{0, kPlotTop, 2.4f}, csize{3.6f, 10.6f, 6.4f};
    b.Box(centre, csize, kTrim, kStone);
    b.Windows(centre, csize, 2, 2, 1.0f, 4.4f, 0.45f, 0.85f, mirror, kFront | kBack,
              WindowShape::Arched);
    // The tower over the centre, a gilded dome and its spire.
    float y = kPlotTop + csize.y;
    const float ts = 3.0f, th = 9.0f;
    b.Box({0, y, 2.4f}, {ts, th, ts}, kTrim, kTrim);
    b.Windows({0, y, 2.4f}, {ts, th, ts}, 2, 1, 1.0f, 4.0f, 0.45f, 0.8f, mirror, kAllSides,
              WindowShape::Arched);
    for (float x : {-ts / 2, ts / 2})
        for (float z : {-ts / 2, ts / 2}) b.Box({x, y, 2.4f + z}, {0.4f, th, 0.4f}, kGilt);
    y += th;
    b.Box({0, y, 2.4f}, {ts + 0.6f, 0.5f, ts + 0.6f}, kGilt);
    y += 0.5f;
    float spire = 6.0f;
    // The dome takes what is left between the tower and the 6.0 kept for the spire. For lot.h =
    // 33.5 that is 7.4 less kPlotTop; lot.h must be more than kPlotTop + 26.1.
    float dh = lot.h - y - spire;
    b.Dome({0, y, 2.4f}, 2.0f, dh, 12, 4, kGilt);
    b.Cylinder({0, y + dh - 0.2f, 2.4f}, 0.5f, 0.4f, 1.2f, 6, kGilt, kGilt);
    // The collar under the spire ends 1.0 above the dome, so the spire is shortened by 1.0 and its
    // tip meets lot.h.
    b.Cone({0, y + dh + 1.0f, 2.4f}, 0.35f, spire - 1.0f, 6, Paint(kGilt, lot.lit ? 0.6f : 0.2f));
    // The gardens before it: hedges, a pool and its fountain.
    for (int k = 0; k < 4; ++k) {
        float x = -5.4f + 3.6f * static_cast<float>(k);
        // The two inner hedges move 0.4 outwards, from 1.8 to 2.2 either side, to widen the gap in
        // the middle for the fountain.
        if (k == 1 || k == 2) x += (k == 1 ? -0.4f : 0.4f);
        b.Box({x, kPlotTop, -4.4f}, {2.4f, 0.6f, 3.6f}, kGreen, Rgb(110, 170, 90));
        b.Tree({x, kPlotTop + 0.6f, -4.4f}, 2.4f, TreeKind::Cypress, Rgb(70, 130, 70), kWood);
    }
    b.Cylinder({0, kPlotTop, -4.6f}, 1.4f, 1.4f, 0.3f, 10, kStone, Paint(kWater, 0.3f));
    b.Cylinder({0, kPlotTop + 0.3f, -4.6f}, 0.2f, 0.15f, 1.6f, 5, kStone, kGilt);
    for (float x : {-7.0f, 7.0f})
        for (float z : {-6.6f, -2.4f})
            b.Tree({x, kPlotTop, z}, 3.0f, TreeKind::Cypress, Rgb(70, 130, 70), kWood);
}

// A horse of bronze, facing −z, standing at base.
void Horse(MeshBuilder& b, Vector3 base, float s, const Color& c) {
    b.Box(base + Vector3{0, s * 1.0f, 0}, {s * 0.6f, s * 0.7f, s * 1.8f}, c);
    // The legs are 1.05 s long while the body starts at 1.0 s, so they run slightly into it and
    // stay joined.
    for (float x : {-0.2f, 0.2f})
        for (float z : {-0.7f, 0.7f})
            b.Box(base + Vector3{x * s, 0, z * s}, {s * 0.18f, s * 1.05f, s * 0.2f}, c);
    b.Beam(base + Vector3{0, s * 1.5f, -s * 0.8f}, base + Vector3{0, s * 2.3f, -s * 1.2f},
           s * 0.35f, c);
    b.Box(base + Vector3{0, s * 2.1f, -s * 1.5f}, {s * 0.3f, s * 0.35f, s * 0.6f}, c);
}

void TriumphalSeaGate(MeshBuilder& b, const Lot& lot) {
    Plot(b, lot, Paint(kWater, 0.15f), kStoneDark);
    // Quays either side, the colossal arch standing in the water between them.
    for (float side : {-1.0f, 1.0f})
        b.Box({side * 6.4f, kPlotTop, 0}, {3.2f, 0.8f, 16.0f}, kQuay, kStone);
    const float width = 6.4f, pier = 3.4f;
    // The piers end 6.6 below lot.h, the room that the quadriga and its figure need. For lot.h =
    // 42 attic is 35.4 less kPlotTop.
    float attic = lot.h - kPlotTop - 6.6f;
    // The arch springs 9.0 under the pier tops. That distance is fixed, so a higher lot stretches
    // the piers and leaves the arch and the attic as they are.
    float spring = attic - 9.0f;
    for (float side : {-1.0f, 1.0f}) {
        // The inner faces of the piers must be width apart, so each centre is half the opening
        // plus half a pier from the middle: 3.2 + 1.7 = 4.9.
        Vector3 at{side * (width / 2 + pier / 2), kPlotTop, 1.0f};
        b.Box(at, {pier, attic, 5.0f}, kTrim, kStone);
        // Paired columns on each pier, niches with statues between them, a side arch through it.
        for (float dz : {-2.6f, 2.6f})
            for (float dx : {-1.1f, 1.1f}) {
                // The columns stand at 2.6 from the pier's middle and the faces at 2.5, so each is
                // about half sunk in the wall. They end at the springing line.
                b.Cylinder(at + Vector3{dx, 0, dz}, 0.38f, 0.36f, spring, 6, kStone, kStone);
                b.Box(at + Vector3{dx, spring, dz}, {0.9f, 0.6f, 0.9f}, kTrim, kGilt);
            }
        // Niche heights are shares of spring so that they spread with the pier; the figure inside
        // has a fixed size, its head resting on the 1.6 high body at 1.8.
        for (float y : {spring * 0.2f, spring * 0.6f}) {
            b.Opening(at, {pier, attic, 5.0f}, kFront, 0, 1.0f, 3.0f, Paint(kStoneDark),
                      WindowShape::Arched, y);
            b.Cylinder(at + Vector3{0, y + 0.2f, -2.4f}, 0.25f, 0.22f, 1.6f, 5, kGilt, kGilt);
            b.Sphere(at + Vector3{0, y + 2.1f, -2.4f}, 0.3f, 5, 3, kGilt);
        }
        // The side picks the face that looks away from the main arch, so each pier shows its side
        // arch outwards.
        b.Opening(at, {pier, attic, 5.0f}, side < 0 ? kLeft : kRight, 0, 2.2f, spring * 0.55f,
                  Paint(kStoneDark), WindowShape::Arched, 1.0f);
        for (int r = 0; r < 2; ++r)
            b.Box(at + Vector3{0, spring * (0.45f + 0.5f * static_cast<float>(r)), 0},
                  {pier + 0.1f, 0.3f, 5.1f}, kStone);
    }
    b.Arch({0, kPlotTop + spring, 1.0f}, width, width / 2 + 0.1f, 5.0f, 1.0f, kTrim, 7);
    // The rise of width / 2 + 0.1 and the 1.0 thick ring add up to 4.3 above the springing line;
    // the attic starts there.
    float archTop = kPlotTop + spring + width / 2 + 1.1f;
    // Its height is 9.0 - 4.3 = 4.7 whatever lot.h is, which is why the panels and the cornice on
    // it can use fixed offsets.
    b.Box({0, archTop, 1.0f}, {width + 2 * pier, kPlotTop + attic - archTop, 5.0f}, kTrim, kStone);
    float top = kPlotTop + attic;
    // The attic: a gilt inscription between reliefs, a gilt cornice, victories in the spandrels.
    b.Box({0, archTop + 1.2f, 1.0f - 2.55f}, {7.6f, 2.2f, 0.1f}, kGilt);
    for (float x : {-5.4f, 5.4f})
        b.Box({x, archTop + 0.8f, 1.0f - 2.55f}, {2.6f, 3.2f, 0.1f}, kStone);
    b.Box({0, top - 0.6f, 1.0f}, {width + 2 * pier + 0.2f, 0.4f, 5.2f}, kGilt);
    for (float x : {-2.4f, 2.4f}) {
        MeshBuilder::Frame f(b, {x, kPlotTop + spring + 2.6f, 1.0f - 2.58f},
                             Quaternion::Euler(0, 0, x > 0 ? -30.0f : 30.0f));
        b.Box({0, 0, 0}, {1.8f, 0.5f, 0.1f}, kGilt);
    }
    b.Box({0, top, 1.0f}, {width + 2 * pier + 0.6f, 0.6f, 5.6f}, kStone, kStone);
    // The bronze quadriga on top: four horses and the chariot, a figure with a gilt wreath.
    const Color bronze = Rgb(150, 110, 64);
    for (int k = 0; k < 4; ++k)
        Horse(b, {-2.7f + 1.8f * static_cast<float>(k), top + 0.6f, 0.2f}, 2.1f, bronze);
    b.Box({0, top + 0.6f, 2.6f}, {3.6f, 2.2f, 1.6f}, bronze, kGilt);
    // The chariot ends at 0.6 + 2.2 = 2.8 above top, where the figure begins. Its last point gets
    // the remaining 3.8 and so reaches lot.h; it must stay above the 2.4 of the point before it.
    b.Lathe({0, top + 2.8f, 2.6f},
            {{0.55f, 0}, {0.45f, 1.6f}, {0.3f, 2.4f}, {0, lot.h - top - 2.8f}}, 6, {kGilt}, false);
    b.Octa({0, top + 3.6f, 2.6f}, {0.7f, 0.45f, 0.7f}, Paint(kGilt, lot.lit ? 0.8f : 0.2f));
    for (float x : {-6.8f, 6.8f}) {
        b.Box({x, top, 1.0f}, {1.0f, 1.2f, 1.0f}, kStone);
        b.Lathe({x, top + 1.2f, 1.0f}, {{0.4f, 0}, {0.5f, 0.8f}, {0.2f, 1.6f}}, 5, {bronze}, true);
    }
    for (float x : {-6.4f, 6.4f})
        for (float z : {-6.4f, 6.4f}) {
            b.Box({x, kPlotTop + 0.8f, z}, {0.3f, 3.0f, 0.3f}, kTar);
            b.Octa({x, kPlotTop + 4.1f, z}, {0.35f, 0.4f, 0.35f}, kLit);
        }
    for (float x : {-6.4f, 6.4f}) {
        b.Box({x, kPlotTop + 0.8f, 4.0f}, {1.2f, 1.4f, 1.2f}, kStone, kTrim);
        b.Lathe({x, kPlotTop + 2.2f, 4.0f},
                {{0.45f, 0}, {0.5f, 1.2f}, {0.3f, 2.0f}, {0.35f, 2.4f}, {0, 2.8f}}, 6, {bronze},
                false);
    }
    // A merchantman sailing in under it.
    {
        // The quarter turn points the ship through the gate. Within the frame its length runs
        // along x, so both masts and sails are spaced on that axis.
        MeshBuilder::Frame f(b, {0, kPlotTop - 0.1f, -5.2f}, 90);
        b.Extrude({0, 0, 0}, {{-2.4f, 0.6f}, {-1.8f, 0}, {1.8f, 0}, {2.4f, 0.6f}}, 1.4f, kWood,
                  kRed);
        for (float x : {-0.9f, 0.9f}) {
            b.Box({x, 0.4f, 0}, {0.15f, 4.0f, 0.15f}, kWood);
            b.Box({x, 1.4f, 0.4f}, {0.08f, 2.4f, 1.8f}, kSail);
        }
    }
}

// A palace with a dome: a block, a drum and the dome, its top at base.y + h.
void DomedPalace(MeshBuilder& b, Vector3 base, Vector3 size, float h, const Color& dome,
                 const Paint& window) {
    // The whole palace is stacked on base, and h is its full height and not that of the walls; it
    // has to exceed size.y + 1.8 for the dome to have any height.
    b.Box(base, size, kTrim, kStone);
    // One window per 1.4 of width, rounded down: 5.0 wide gives 3 and 6.0 gives 4.
    b.Windows(base, size, 2, static_cast<int>(size.x / 1.4f), 0.6f, size.y / 2.2f, 0.4f, 0.7f,
              window, kAllSides, WindowShape::Arched);
    // The shorter side sets the drum, so on a long, narrow block the dome still fits on the roof.
    float r = std::min(size.x, size.z) * 0.32f;
    b.Cylinder(base + Vector3{0, size.y, 0}, r, r, 1.0f, 10, kTrim, kTrim);
    // Drum and tip take 1.0 and 0.8 of the space over the walls. With h = 15 and walls of 6 the
    // dome is 7.2 high; the 0.9 cone starts 0.1 inside it and ends at h.
    float dh = h - size.y - 1.0f - 0.8f;
    b.Dome(base + Vector3{0, size.y + 1.0f, 0}, r * 1.05f, dh, 10, 3, dome);
    b.Cone(base + Vector3{0, size.y + 1.0f + dh - 0.1f, 0}, 0.2f, 0.9f, 4, kGilt);
}

void GrandCanalPalace(MeshBuilder& b, const Lot& lot) {
    Quay(b, lot);
    Paint window = Window(lot);
    // Two canals cross the district; marble bridges span them.
    Paint water(kWater, 0.25f);
    // Like the harbour strip, the canals are sunk so that just 0.02 shows above the plot, enough
    // to keep the ground from covering them.
    b.Box({0, kPlotTop - 0.12f, -1.4f}, {15.9f, 0.14f, 2.4f}, water);
    b.Box({-1.2f, kPlotTop - 0.12f, 0}, {2.2f, 0.14f, 15.9f}, water);
    for (Vector3 at : {Vector3{4.4f, kPlotTop, -1.4f}, Vector3{-5.0f, kPlotTop, -1.4f}}) {
        // These two bridges cross the canal that runs along x, so they are turned to span z. The
        // next pair crosses the other canal and needs no turn.
        MeshBuilder::Frame f(b, at, 90);
        b.Extrude({0, 0, 0}, {{-1.8f, 0}, {-1.2f, 0.8f}, {1.2f, 0.8f}, {1.8f, 0}}, 1.6f, kTrim,
                  kTrim);
        for (float z : {-0.75f, 0.75f}) b.Box({0, 0.8f, z}, {2.4f, 0.4f, 0.1f}, kStone);
    }
    for (Vector3 at : {Vector3{-1.2f, kPlotTop, 4.2f}, Vector3{-1.2f, kPlotTop, -5.4f}}) {
        b.Extrude(at, {{-1.8f, 0}, {-1.2f, 0.8f}, {1.2f, 0.8f}, {1.8f, 0}}, 1.6f, kTrim, kTrim);
        for (float z : {-0.75f, 0.75f}) b.Box(at + Vector3{0, 0.8f, z}, {2.4f, 0.4f, 0.1f}, kStone);
    }
    // Domed palaces on the four islands.
    DomedPalace(b, {-5.0f, kPlotTop, 4.0f}, {5.0f, 6.0f, 5.6f}, 15.0f, kCopper, window);
    DomedPalace(b, {4.4f, kPlotTop, 4.4f}, {6.0f, 7.0f, 6.0f}, 20.0f, kGilt, window);
    DomedPalace(b, {-5.2f, kPlotTop, -5.4f}, {4.6f, 4.8f, 3.8f}, 11.0f, kCopper, window);
    DomedPalace(b, {3.6f, kPlotTop, -5.4f}, {6.4f, 5.2f, 3.6f}, 12.5f, kCopper, window);
    // Small domes for three roof corners of the gilt palace, whose walls are 7.0 high and end 3.0
    // from its centre. The fourth corner, beside the campanile, is left without one.
    for (Vector3 c : {Vector3{6.6f, kPlotTop + 7.0f, 6.6f}, Vector3{2.2f, kPlotTop + 7.0f, 6.6f},
                      Vector3{6.6f, kPlotTop + 7.0f, 2.2f}}) {
        b.Cylinder(c, 0.6f, 0.6f, 1.4f, 6, kTrim, kTrim);
        b.Dome(c + Vector3{0, 1.4f, 0}, 0.65f, 1.0f, 6, 2, kCopper);
    }
    // The campanile by the water, tallest of all, with its gilded angel.
    Vector3 tower{0.9f, kPlotTop, 1.2f};
    // The 16.0 is the sum of everything above the shaft: belfry 4.0, block 2.6, spire 7.4 and 2.0
    // for the angel. For lot.h = 58 the shaft is 42 less kPlotTop, and bands and windows are set
    // as shares of it.
    float shaft = lot.h - kPlotTop - 16.0f;
    b.Box(tower, {2.6f, shaft, 2.6f}, kBrick, kBrickDark);
    for (int k = 0; k < 4; ++k)
        b.Box(tower + Vector3{0, shaft * (0.2f + 0.2f * static_cast<float>(k)), 0},
              {2.7f, 0.3f, 2.7f}, kTrim);
    b.Windows(tower, {2.6f, shaft, 2.6f}, 4, 1, 2.0f, shaft / 4.4f, 0.2f, 0.3f, window, kAllSides);
    b.Box(tower + Vector3{0, shaft, 0}, {3.0f, 4.0f, 3.0f}, kTrim, kTrim);
    b.Windows(tower + Vector3{0, shaft, 0}, {3.0f, 4.0f, 3.0f}, 1, 2, 0.6f, 3.0f, 0.4f, 0.85f,
              window, kAllSides, WindowShape::Arched);
    b.Box(tower + Vector3{0, shaft + 4.0f, 0}, {2.6f, 2.6f, 2.6f}, kBrick, kBrickDark);
    b.Taper(tower + Vector3{0, shaft + 6.6f, 0}, {2.6f, 2.6f}, {0, 0}, 7.4f, kCopper, kCopper);
    Paint angel(kGilt, lot.lit ? 0.8f : 0.2f);
    // The body starts 0.4 inside the spire's tip, which would otherwise meet it in a single point,
    // and ends at shaft + 15.0. There the wings begin, and they end at shaft + 16.0, which is
    // lot.h.
    b.Cylinder(tower + Vector3{0, shaft + 14.0f - 0.4f, 0}, 0.3f, 0.2f, 1.4f, 5, angel, angel);
    b.Octa(tower + Vector3{0, shaft + 15.5f, 0}, {0.5f, 0.5f, 0.15f}, angel);
    // Gondolas on the canals, mooring poles striped red.
    for (Vector3 g :
         {Vector3{-4.2f, kPlotTop - 0.05f, -1.4f}, Vector3{6.0f, kPlotTop - 0.05f, -1.4f},
          Vector3{-1.2f, kPlotTop - 0.05f, 1.8f}}) {
        // The gondola on the canal along z is recognised by its x. The exact comparison works
        // because both sides are the same literal; if one -1.2f is changed, the other must be too,
        // or the boat will lie across its canal.
        MeshBuilder::Frame f(b, g, g.x == -1.2f ? 90.0f : 0.0f);
        b.Extrude({0, 0, 0}, {{-1.4f, 0.5f}, {-1.0f, 0}, {1.0f, 0}, {1.4f, 0.5f}}, 0.5f, kTar,
                  kTar);
        b.Box({0.9f, 0.3f, 0}, {0.08f, 1.3f, 0.08f}, kWood);
    }
    for (float x : {-7.2f, -2.8f, 2.8f, 7.2f})
        b.Box({x, kPlotTop, -2.8f}, {0.25f, 2.4f, 0.25f}, kRed, kGilt);
}

}  // namespace

const Theme kMerchantPort = {
    {4.0f, 6.5f, 6.8f, 9.0f, 9.5f, 11.0f, 15.0f, 15.5f, 18.0f, 20.0f, 24.0f, 24.0f, 33.0f, 33.5f,
     42.0f, 58.0f},
    {FishingShack, CanalHouse, PrintShop, SpiceWarehouse, CoffeeHouse, CustomsHouse, ClockTower,
     Shipyard, TownHall, MerchantExchange, OperaHouse, StarFort, GreatDomeBasilica, PalaceOfMirrors,
     TriumphalSeaGate, GrandCanalPalace},
};

}  // namespace art
