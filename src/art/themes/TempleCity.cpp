// Temple City: the ancient city of the high priest. Whitewash and sandstone, painted
// columns, gold and blue glaze, palms and pools; from the Temple of the Sun on, lamps and
// sacred fires glow.
#include <cmath>

#include "art/Theme.h"

namespace art {

namespace {

// The palette shared by the builders below. Where a box takes two of these, the first colours its
// sides and the second its top, so pairs such as kSand and kSandLight give a paler upper surface.
const Color kWhite = Rgb(244, 238, 224);
const Color kSand = Rgb(228, 194, 140);
const Color kSandLight = Rgb(240, 214, 168);
const Color kSandDark = Rgb(194, 154, 102);
const Color kMudBrick = Rgb(190, 144, 98);
const Color kRed = Rgb(190, 64, 52);
const Color kBlue = Rgb(50, 90, 170);
const Color kGlaze = Rgb(44, 100, 190);
const Color kGlazeLight = Rgb(76, 136, 214);
const Color kGold = Rgb(236, 188, 64);
const Color kTurquoise = Rgb(66, 176, 172);
const Color kPalm = Rgb(88, 154, 74);
const Color kPalmDark = Rgb(66, 124, 58);
const Color kTrunk = Rgb(140, 104, 66);
const Color kWater = Rgb(88, 176, 214);
const Color kTerracotta = Rgb(198, 112, 72);
const Color kGranite = Rgb(156, 104, 98);
const Color kDark = Rgb(72, 52, 42);
const Color kSteam = Rgb(246, 246, 244);
// Flames and lamps are Paints, not plain Colors, because they carry a glow strength as a second
// number. Builders choose kLamp for doors and windows only when lot.lit is set, while kFlame burns
// in every Brazier whether the lot is lit or not.
const Paint kFlame(Rgb(255, 176, 60), 1.0f);
const Paint kLamp(Rgb(255, 204, 118), 0.85f);

// Multiplying by kDeg turns degrees into radians for sin and cos; dividing by it turns radians
// back into degrees for a Frame's yaw.
constexpr float kDeg = engine::Mathf::Deg2Rad;

// Lays the sand ground that most builders start from; the lighthouse, the pyramid and the temple
// mountain call Plot themselves. Pieces then stand on kPlotTop, while lot.h is measured from y =
// 0, so the height left above a level y is lot.h - y, with no kPlotTop to add.
void Paving(MeshBuilder& b, const Lot& lot) { Plot(b, lot, kSandLight, kSandDark); }

// A painted column with a square capital; its top is base.y + h.
void Column(MeshBuilder& b, Vector3 base, float r, float h, const Color& shaft,
            const Color& capital) {
    // The shaft stops 0.8 r short of h to leave room for the capital, so h has to be greater than
    // that. With r = 0.3 and h = 3.0 the shaft ends at 2.76 and the capital fills the last 0.24.
    b.Lathe(base, {{r, 0}, {r * 0.9f, h - r * 0.8f}}, 6, {shaft}, false);
    b.Box(base + Vector3{0, h - r * 0.8f, 0}, {r * 2.6f, r * 0.8f, r * 2.6f}, capital);
}

// Columns round a rectangle (cx × cz between the outer columns), `nx` × `nz` of them.
void Colonnade(MeshBuilder& b, Vector3 base, float cx, float cz, int nx, int nz, float r, float h,
               const Color& a, const Color& c2, const Color& capital) {
    // Counts the columns actually placed, not grid positions, so the skipped middle ones don't
    // disturb the alternation. The first column gets c2, the second a.
    int k = 0;
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < nz; ++j) {
            // Keeps only the rim of the grid: 4 × 3 places 10 of 12 positions, 6 × 4 places 16 of
            // 24.
            if (i != 0 && i != nx - 1 && j != 0 && j != nz - 1) continue;
            // Columns are spread evenly from edge to edge, dividing by nx - 1 here and nz - 1
            // below, so both counts must be at least 2.
            float x = -cx / 2 + cx * static_cast<float>(i) / static_cast<float>(nx - 1);
            float z = -cz / 2 + cz * static_cast<float>(j) / static_cast<float>(nz - 1);
            Column(b, base + Vector3{x, 0, z}, r, h, (k++ % 2) ? a : c2, capital);
        }
}

// A jar with a narrow neck.
void Jar(MeshBuilder& b, Vector3 base, float h, const Color& c) {
    // Every radius is a share of h, so one number scales the whole jar; the belly is widest, 0.34
    // h, a little below half height.
    b.Lathe(base, {{h * 0.2f, 0}, {h * 0.34f, h * 0.45f}, {h * 0.18f, h}}, 5, {c}, true);
}

// Stacks a stand, a bowl and a flame. h is the height of the stand alone: the flame is centred at
// h + 0.7 with a half-height of 0.5, so it starts inside the bowl and the whole piece reaches h +
// 1.2.
void Brazier(MeshBuilder& b, Vector3 base, float h) {
    b.Cylinder(base, 0.25f, 0.2f, h, 5, kGold, kGold);
    b.Cylinder(base + Vector3{0, h, 0}, 0.3f, 0.55f, 0.35f, 6, kGold, kDark);
    b.Octa(base + Vector3{0, h + 0.7f, 0}, {0.35f, 0.5f, 0.35f}, kFlame);
}

// A galley with a striped sail, bow to −z, on the water at base.
void Galley(MeshBuilder& b, Vector3 base, float yaw, float s) {
    // While f is in scope the pieces below are given in the galley's own unscaled units, and s
    // shrinks them all together. The base is the bottom of the hull.
    MeshBuilder::Frame f(b, base, yaw, {s, s, s});
    {
        // Extrude draws its profile in x and y and gives it depth along z, so the hull's side view
        // needs a quarter turn to lie along z. The inner braces end this turn before the mast,
        // sail and oars are placed.
        MeshBuilder::Frame g(b, {0, 0, 0}, 90);
        b.Extrude({0, 0, 0}, {{-2.4f, 0.8f}, {-1.8f, 0}, {1.8f, 0}, {2.4f, 0.8f}}, 1.4f, kTrunk,
                  kSandDark);
    }
    b.Box({0, 0.8f, 0}, {0.15f, 3.0f, 0.15f}, kTrunk);
    b.Box({0, 1.6f, 0.1f}, {2.4f, 2.0f, 0.06f}, kWhite);
    // The stripe sits 0.02 further along z than the sail, so it stands proud of the cloth on the
    // +z side instead of sharing its surface.
    b.Box({0, 2.2f, 0.12f}, {2.4f, 0.5f, 0.06f}, kRed);
    // Three oars a side, each running outwards and down from 0.6 to 0.1, with the blade 0.2 nearer
    // the bow than the grip.
    for (float side : {-1.0f, 1.0f})
        for (int k = 0; k < 3; ++k)
            b.Beam({side * 0.7f, 0.6f, -1.0f + 1.0f * static_cast<float>(k)},
                   {side * 1.5f, 0.1f, -1.2f + 1.0f * static_cast<float>(k)}, 0.08f, kTrunk);
}

// Builds the stall from at, which is set 0.2 back, while the loose jars use lot coordinates. The
// awning takes all the height above the posts, so its peaks land on lot.h.
void MarketStall(MeshBuilder& b, const Lot& lot) {
    Paving(b, lot);
    Vector3 at{0, kPlotTop, 0.2f};
    float posts = 2.5f;
    for (float x : {-1.8f, 1.8f})
        for (float z : {-1.3f, 1.3f}) b.Box(at + Vector3{x, 0, z}, {0.22f, posts, 0.22f}, kTrunk);
    b.Box(at + Vector3{0, 0, -0.6f}, {3.4f, 1.0f, 1.0f}, kSandDark, kSand);
    // Striped awning: five bands of alternating red and white.
    const int stripes = 5;
    // Each band is 0.88 wide, which puts the band centres at -1.76, -0.88, 0, 0.88 and 1.76. Even
    // bands are red, so both outer edges are red, and the awning overhangs the posts at ±1.8 by
    // 0.4.
    float w = 4.4f / stripes;
    for (int k = 0; k < stripes; ++k)
        b.Gable(at + Vector3{-2.2f + w * (static_cast<float>(k) + 0.5f), posts, 0}, w, 3.6f,
                lot.h - kPlotTop - posts, k % 2 ? kWhite : kRed, k % 2 ? kWhite : kRed);
    for (int k = 0; k < 3; ++k)
        b.Cylinder(at + Vector3{-1.1f + 1.1f * static_cast<float>(k), 1.0f, -0.6f}, 0.35f, 0.42f,
                   0.35f, 5, kTerracotta, k == 1 ? kGold : kPalm);
    Jar(b, {-2.9f, kPlotTop, -2.4f}, 1.2f, kTerracotta);
    Jar(b, {-2.1f, kPlotTop, -2.9f}, 0.9f, kBlue);
    Jar(b, {2.8f, kPlotTop, -2.6f}, 1.0f, kTerracotta);
}

// The house has a fixed height; only the awning poles on its roof stretch with lot.h.
void ScribesHouse(MeshBuilder& b, const Lot& lot) {
    Paving(b, lot);
    Vector3 at{-0.4f, kPlotTop, 0.4f}, size{4.8f, 3.2f, 4.6f};
    b.Box(at, size, kWhite, Shade(kWhite, 0.96f));
    b.Opening(at, size, kFront, -0.9f, 0.9f, 1.8f, kBlue);
    b.Opening(at, size, kFront, 1.1f, 0.7f, 0.7f, kDark, WindowShape::Rect, 1.5f);
    b.Opening(at, size, kLeft, 0.5f, 0.7f, 0.7f, kDark, WindowShape::Rect, 1.5f);
    // The roof terrace: a low parapet and an awning on poles, reached by an outside stair.
    float roof = kPlotTop + size.y;
    for (int k = 0; k < 4; ++k) {
        // One parapet side is described along the front edge and turned in quarter steps about the
        // middle of the roof to make the other three.
        MeshBuilder::Frame f(b, at + Vector3{0, size.y, 0}, 90.0f * static_cast<float>(k));
        b.Box({0, 0, -2.2f}, {4.8f, 0.5f, 0.25f}, kWhite);
    }
    // The poles stop 0.15 below lot.h, exactly the thickness of the awning laid on them. The -0.4
    // shift centres them on x = 0.6, under the awning's middle.
    for (float x : {0.2f, 1.8f})
        for (float z : {0.8f, 2.4f})
            b.Box({x - 0.4f, roof, z}, {0.15f, lot.h - roof - 0.15f, 0.15f}, kTrunk);
    b.Box({0.6f, lot.h - 0.15f, 1.6f}, {2.2f, 0.15f, 2.2f}, kRed, kRed);
    {
        MeshBuilder::Frame f(b, {2.6f, kPlotTop, -1.8f}, 0);
        b.Extrude({0, 0, 0}, {{-0.6f, 0}, {0.6f, 0}, {0.6f, size.y}}, 1.0f, kSand, kSandDark);
    }
    // The scribe's bench and scrolls by the door, jars and a palm in the yard.
    b.Box({-1.6f, kPlotTop, -2.6f}, {1.6f, 0.5f, 0.6f}, kSandDark, kSand);
    b.Cylinder({-1.9f, kPlotTop + 0.5f, -2.6f}, 0.12f, 0.12f, 0.5f, 5, kWhite, kSand);
    Jar(b, {-3.3f, kPlotTop, -3.1f}, 1.0f, kTerracotta);
    Jar(b, {-3.5f, kPlotTop, -2.1f}, 0.8f, kBlue);
    b.Tree({3.0f, kPlotTop, 3.0f}, 3.4f, TreeKind::Palm, kPalm, kTrunk);
}

// House and oven have fixed sizes, and the smoke above the chimney takes up the rest of the lot's
// height.
void Bakehouse(MeshBuilder& b, const Lot& lot) {
    Paving(b, lot);
    Vector3 at{-0.8f, kPlotTop, 0.6f}, size{5.0f, 3.0f, 4.4f};
    b.Box(at, size, kMudBrick, Shade(kMudBrick, 1.06f));
    b.Opening(at, size, kFront, -0.8f, 1.0f, 1.9f, kDark);
    b.Opening(at, size, kLeft, 0.4f, 0.8f, 0.7f, kDark, WindowShape::Rect, 1.5f);
    b.Box(at + Vector3{0, size.y, 0}, {5.2f, 0.3f, 4.6f}, kSandDark, kSand);
    // The domed oven against the side wall, its chimney and smoke above the roof.
    Vector3 oven{2.8f, kPlotTop, -0.9f};
    b.Dome(oven, 1.5f, 1.7f, 8, 3, kWhite);
    // The glowing mouth is centred 1.45 out from the middle of a dome of radius 1.5, so its front
    // pokes through the curved shell and stays visible.
    b.Box(oven + Vector3{0, 0, -1.45f}, {0.7f, 0.7f, 0.2f}, Paint(Rgb(230, 120, 50), 0.5f));
    // The chimney top is 4.6 above the ground and the walls are 3.0, so the stack is 1.6 tall and
    // passes through the 0.3 roof slab. The smoke begins at this same height, so lot.h must lie
    // above it.
    float chimney = kPlotTop + 4.6f;
    b.Box({1.2f, kPlotTop + size.y, 1.8f}, {0.8f, chimney - kPlotTop - size.y, 0.8f}, kMudBrick,
          kDark);
    b.Smoke({1.2f, chimney, 1.8f}, lot.h - chimney, 3, kSteam);
    // Loaves cooling on a table, flour sacks and a water jar.
    b.Box({-2.4f, kPlotTop, -3.4f}, {1.8f, 0.8f, 0.8f}, kSandDark, kSand);
    for (int k = 0; k < 3; ++k)
        b.Octa({-3.0f + 0.6f * static_cast<float>(k), kPlotTop + 0.95f, -3.4f},
               {0.25f, 0.15f, 0.2f}, kGold);
    for (int k = 0; k < 2; ++k)
        b.Octa({-4.0f, kPlotTop + 0.35f, -1.0f + 0.8f * static_cast<float>(k)},
               {0.4f, 0.35f, 0.35f}, kWhite);
    Jar(b, {3.6f, kPlotTop, -3.6f}, 1.1f, kTerracotta);
    b.Tree({3.4f, kPlotTop, 3.4f}, 3.8f, TreeKind::Palm, kPalm, kTrunk);
}

// Builds upwards from the well to the roof on four columns. The sloping roof is the part that
// stretches with lot.h.
void WellHouse(MeshBuilder& b, const Lot& lot) {
    Paving(b, lot);
    Vector3 c{0, kPlotTop, 0};
    // An eight-sided drum turned by 22.5 degrees, half of one 45 degree side. The water above uses
    // the same turn so that its edges run parallel to the kerb.
    b.Cylinder(c, 1.5f, 1.5f, 0.9f, 8, kSandDark, kSand, 22.5f);
    // The drum is solid, so the water is a thin disc laid on its top rather than a surface down
    // inside it.
    b.Cylinder(c + Vector3{0, 0.9f, 0}, 1.1f, 1.1f, 0.02f, 8, Paint(kWater, 0.15f),
               Paint(kWater, 0.15f), 22.5f);
    float cols = 3.6f;
    for (float x : {-2.2f, 2.2f})
        for (float z : {-2.2f, 2.2f}) Column(b, c + Vector3{x, 0, z}, 0.35f, cols, kRed, kGold);
    float top = kPlotTop + cols;
    b.Box({0, top, 0}, {5.4f, 0.6f, 5.4f}, kWhite, kSand);
    // The roof starts 0.6 above the column tops, over the slab, and stops 0.6 below lot.h. The
    // finial reaches from lot.h - 0.7 to lot.h, so it sinks 0.1 into the roof's tip and leaves no
    // gap.
    b.Taper({0, top + 0.6f, 0}, {5.0f, 5.0f}, {0.4f, 0.4f}, lot.h - top - 1.2f, kGlaze, kGlaze);
    b.Octa({0, lot.h - 0.35f, 0}, {0.3f, 0.35f, 0.3f}, kGold);
    b.Beam({-1.2f, kPlotTop + 2.6f, 0}, {1.2f, kPlotTop + 2.6f, 0}, 0.18f, kTrunk);
    b.Cylinder({0.3f, kPlotTop + 1.6f, 0}, 0.22f, 0.26f, 0.35f, 6, kTerracotta, kDark);
    for (int k = 0; k < 4; ++k) {
        // The extra 45 degrees sets the four benches across the corners of the plot, leaving the
        // middle of each side open.
        MeshBuilder::Frame f(b, c, 90.0f * static_cast<float>(k) + 45);
        b.Box({0, 0, -4.3f}, {3.0f, 0.6f, 0.4f}, kSand, kSandLight);
    }
    b.Tree({-3.2f, kPlotTop, 3.2f}, 5.0f, TreeKind::Palm, kPalm, kTrunk);
    Jar(b, {3.6f, kPlotTop, -3.8f}, 1.1f, kBlue);
}

// Lays out the ground floor at a fixed height, then puts one upper room on the back block; that
// room's roof is what meets lot.h.
void ColumnedVilla(MeshBuilder& b, const Lot& lot) {
    Paving(b, lot);
    // Rooms on three sides of a court ringed by painted columns, a pool in the middle.
    const float wallH = 3.4f;
    // The back block's front wall is at z = 2.1, where the two wings end (-0.4 + 2.5), so the
    // three blocks meet without a gap. Moving one means moving the others.
    b.Box({0, kPlotTop, 3.6f}, {10.6f, wallH, 3.0f}, kSand, kSandLight);
    b.Box({-4.0f, kPlotTop, -0.4f}, {2.6f, wallH, 5.0f}, kSand, kSandLight);
    b.Box({4.0f, kPlotTop, -0.4f}, {2.6f, wallH, 5.0f}, kSand, kSandLight);
    b.Box({0, kPlotTop, -0.2f}, {4.2f, 0.05f, 3.0f}, Paint(kWater, 0.15f));
    Colonnade(b, {0, kPlotTop, -0.2f}, 5.2f, 3.8f, 4, 3, 0.3f, 3.0f, kRed, kBlue, kGold);
    // With four sides the ring becomes a square frame. Its height of 3.0 is the column height
    // passed to Colonnade, so it rests on the capitals.
    b.Ring({0, kPlotTop + 3.0f, -0.2f}, 4.2f, 3.2f, 0.4f, 4, kWhite);
    for (float x : {-4.0f, 4.0f})
        b.Opening({x, kPlotTop, -0.4f}, {2.6f, wallH, 5.0f}, kFront, 0, 1.0f, 1.9f, kDark);
    b.Windows({0, kPlotTop, 3.6f}, {10.6f, wallH, 3.0f}, 1, 5, 1.6f, 1.2f, 0.3f, 0.6f, kDark,
              kFront);
    // The upper room and its belvedere roof, the highest point.
    Vector3 up{2.6f, kPlotTop + wallH, 3.6f}, upSize{4.6f, 2.8f, 2.8f};
    b.Box(up, upSize, kWhite, kSandLight);
    b.Windows(up, upSize, 1, 3, 0.9f, 1.2f, 0.4f, 0.7f, kBlue, kFront | kLeft);
    float roof = up.y + upSize.y;
    // The roof overhangs the room by 0.3 on each side and narrows to 1.8 × 0.2, which reads as a
    // short ridge. Its height is whatever is left up to lot.h.
    b.Taper(up + Vector3{0, upSize.y, 0}, {5.2f, 3.4f}, {1.8f, 0.2f}, lot.h - roof, kTerracotta,
            kTerracotta);
    b.Tree({-4.8f, kPlotTop, -4.6f}, 5.8f, TreeKind::Cypress, kPalmDark, kTrunk);
    b.Tree({4.8f, kPlotTop, -4.6f}, 5.8f, TreeKind::Cypress, kPalmDark, kTrunk);
    b.Tree({-3.2f, kPlotTop, 3.2f}, 6.0f, TreeKind::Palm, kPalm, kTrunk);
}

// The base and the gilded point have fixed heights, and the shaft between them takes the rest of
// lot.h.
void GraniteObelisk(MeshBuilder& b, const Lot& lot) {
    Paving(b, lot);
    b.Taper({0, kPlotTop, 0}, {6.0f, 6.0f}, {5.4f, 5.4f}, 0.7f, kSandDark, kSand);
    b.Taper({0, kPlotTop + 0.7f, 0}, {3.6f, 3.6f}, {3.2f, 3.2f}, 1.0f, kSand, kSandLight);
    // 1.7 is the sum of the two base steps, 0.7 and 1.0; the offering block and jar further down
    // are placed from the same figure.
    float foot = kPlotTop + 1.7f, cap = 1.1f;
    float shaft = lot.h - foot - cap;
    b.Taper({0, foot, 0}, {1.8f, 1.8f}, {1.15f, 1.15f}, shaft, kGranite, kGranite);
    // Bands of carved signs down each face, and a gilded point.
    for (int k = 0; k < 4; ++k) {
        MeshBuilder::Frame f(b, {0, foot, 0}, 90.0f * static_cast<float>(k));
        for (int r = 0; r < 5; ++r) {
            // The signs start at 12, 28, 44, 60 and 76 per cent of the shaft, so they spread out
            // with a taller lot while each stays 0.9 high.
            float y = shaft * (0.12f + 0.16f * static_cast<float>(r));
            // Follows the taper: the shaft's half-width falls from 0.9 at the foot to 0.575 at the
            // top, a loss of 0.325, and 0.02 lifts the sign off the stone. For the lowest sign
            // that gives 0.9 - 0.039 + 0.02 = 0.881.
            float half = 0.9f - 0.325f * (y / shaft) + 0.02f;
            b.Face({{-0.22f, y, -half},
                    {-0.22f, y + 0.9f, -half + 0.02f},
                    {0.22f, y + 0.9f, -half + 0.02f},
                    {0.22f, y, -half}},
                   Shade(kGranite, 0.7f));
        }
    }
    b.Taper({0, foot + shaft, 0}, {1.15f, 1.15f}, {0, 0}, cap, kGold, kGold);
    // An avenue of rams lying either side of the approach, palms behind.
    for (int k = 0; k < 3; ++k)
        for (float x : {-2.4f, 2.4f}) {
            float z = -2.8f - 1.1f * static_cast<float>(k);
            b.Box({x, kPlotTop, z}, {0.9f, 0.5f, 1.1f}, kSand, kSandLight);
            b.Box({x, kPlotTop + 0.5f, z}, {0.7f, 0.55f, 0.8f}, kSandDark, kSand);
            b.Box({x, kPlotTop + 0.8f, z - 0.45f}, {0.5f, 0.5f, 0.5f}, kSandDark, kSand);
        }
    b.Tree({-4.0f, kPlotTop, 3.8f}, 5.6f, TreeKind::Palm, kPalm, kTrunk);
    b.Tree({4.0f, kPlotTop, 4.0f}, 5.0f, TreeKind::Palm, kPalm, kTrunk);
    b.Tree({4.2f, kPlotTop, -0.6f}, 4.4f, TreeKind::Palm, kPalm, kTrunk);
    Brazier(b, {-4.6f, kPlotTop, -4.6f}, 1.0f);
    Brazier(b, {4.6f, kPlotTop, -4.6f}, 1.0f);
    b.Box({0, kPlotTop + 1.7f, -1.4f}, {1.2f, 0.5f, 0.6f}, kWhite, kGold);
    Jar(b, {-0.3f, kPlotTop + 2.2f, -1.4f}, 0.6f, kBlue);
}

// Stands a ring of columns on a two-step podium, with an altar in the middle whose stem carries
// the moon up through the open roof. The moon is placed down from lot.h, and the stem stretches to
// meet it.
void MoonShrine(MeshBuilder& b, const Lot& lot) {
    Paving(b, lot);
    b.Cylinder({0, kPlotTop, 0}, 5.0f, 5.0f, 0.6f, 12, kSandDark, kSand);
    b.Cylinder({0, kPlotTop + 0.6f, 0}, 4.4f, 4.4f, 0.6f, 12, kWhite, kWhite);
    float floor = kPlotTop + 1.2f, cols = 5.2f;
    const int n = 8;
    for (int k = 0; k < n; ++k) {
        // Eight columns 45 degrees apart at radius 3.6, the middle of the 3.0 to 4.2 ring they
        // carry.
        float a = 360.0f * static_cast<float>(k) / n * kDeg;
        Column(b, {3.6f * std::cos(a), floor, 3.6f * std::sin(a)}, 0.32f, cols, kWhite, kSandLight);
    }
    float top = floor + cols;
    b.Ring({0, top, 0}, 4.2f, 3.0f, 0.7f, 10, kWhite);
    // The roof is a ring open to the sky; the moon stands in the opening.
    b.Lathe({0, top + 0.7f, 0}, {{4.2f, 0}, {3.0f, 1.0f}, {2.4f, 1.0f}}, 10, {kGlazeLight}, false);
    b.Cylinder({0, floor, 0}, 0.9f, 0.7f, 1.2f, 8, kSand, kGold);
    float moonR = 1.5f;
    // The 0.2 above the moon's radius leaves room for the thickness of the beams, which reach
    // outside the circle they are drawn on.
    Vector3 c{0, lot.h - moonR - 0.2f, 0};
    // The stem stops at 0.9 of the radius, not at the full circle, because the straight beams of
    // the arc cut inside it and the stem has to run into them.
    b.Beam({0, floor + 1.2f, 0}, c - Vector3{0, moonR * 0.9f, 0}, 0.25f, kGold);
    // A crescent: a thick arc thinning to its horns, facing the camera's side.
    Paint silver(Rgb(226, 232, 246), 0.5f);
    {
        MeshBuilder::Frame f(b, c, 45);
        const int segs = 5;
        for (int k = 0; k < segs; ++k) {
            // The arc runs from 50 to 310 degrees in five pieces of 52 degrees, leaving a 100
            // degree opening centred on the frame's +x side.
            float a0 = (50.0f + 260.0f * static_cast<float>(k) / segs) * kDeg,
                  a1 = (50.0f + 260.0f * static_cast<float>(k + 1) / segs) * kDeg;
            // Samples half a sine wave at the middle of each piece, giving thicknesses of about
            // 0.35, 0.60, 0.70, 0.60 and 0.35, so the two ends match.
            float th =
                0.2f + 0.5f * std::sin((static_cast<float>(k) + 0.5f) / segs * engine::Mathf::PI);
            b.Beam({moonR * std::cos(a0), moonR * std::sin(a0), 0},
                   {moonR * std::cos(a1), moonR * std::sin(a1), 0}, th, silver);
        }
    }
    for (float x : {-1.6f, 1.6f}) Brazier(b, {x, kPlotTop, -5.6f}, 0.8f);
}

// Places a domed hall at the back and a pool court in front of it. The domes have fixed heights;
// it is the steam from the two vents that fills the lot up to lot.h.
void Bathhouse(MeshBuilder& b, const Lot& lot) {
    Paving(b, lot);
    Vector3 hall{0, kPlotTop, 2.6f}, size{11.0f, 4.2f, 7.0f};
    b.Box(hall, size, kWhite, kSand);
    b.Windows(hall, size, 1, 6, 1.2f, 2.2f, 0.4f, 0.8f, kDark, kFront | kLeft | kRight,
              WindowShape::Arched);
    float roof = kPlotTop + size.y;
    b.Cylinder({0, roof, 2.6f}, 2.9f, 2.9f, 1.0f, 12, kSand, kSand);
    b.Dome({0, roof + 1.0f, 2.6f}, 2.9f, 3.0f, 12, 3, kTurquoise);
    // The drum and dome end at roof + 4.0 and the finial starts at roof + 3.8, so the two overlap
    // instead of just touching.
    b.Octa({0, roof + 4.2f, 2.6f}, {0.3f, 0.4f, 0.3f}, kGold);
    for (float x : {-3.9f, 3.9f}) b.Dome({x, roof, 2.6f}, 1.5f, 1.5f, 8, 2, kTurquoise);
    // Pools in a colonnaded court before the hall; steam rises from the vents behind.
    b.Box({0, kPlotTop, -3.4f}, {8.6f, 0.06f, 3.4f}, Paint(kWater, 0.2f));
    b.Box({-4.9f, kPlotTop, -3.4f}, {1.0f, 0.5f, 4.6f}, kSand, kSandLight);
    b.Box({4.9f, kPlotTop, -3.4f}, {1.0f, 0.5f, 4.6f}, kSand, kSandLight);
    for (int k = 0; k < 5; ++k)
        Column(b, {-4.0f + 2.0f * static_cast<float>(k), kPlotTop, -5.6f}, 0.3f, 3.0f, kRed, kGold);
    // Starts at 3.0, the height of the columns below it, so the beam rests on their capitals.
    b.Box({0, kPlotTop + 3.0f, -5.6f}, {9.0f, 0.5f, 0.9f}, kWhite, kSand);
    for (float x : {-3.0f, 3.0f}) {
        // The vents stop 1.8 above the roof and the steam covers lot.h - vent from there, so lot.h
        // must be above that point.
        float vent = roof + 1.8f;
        b.Cylinder({x, roof, 5.0f}, 0.45f, 0.4f, vent - roof, 6, kSandDark, kDark);
        b.Smoke({x, vent, 5.0f}, lot.h - vent, 3, kSteam);
    }
    b.Tree({4.5f, kPlotTop, -1.2f}, 6.0f, TreeKind::Palm, kPalm, kTrunk);
    b.Tree({-4.5f, kPlotTop, -1.0f}, 6.4f, TreeKind::Palm, kPalm, kTrunk);
}

// Stacks steps, columns, slab and gable with y, top and roof as running levels, each derived from
// the one before. The sun disc is sized last from what remains under lot.h.
void TempleOfTheSun(MeshBuilder& b, const Lot& lot) {
    Paving(b, lot);
    float y = kPlotTop;
    for (int k = 0; k < 3; ++k) {
        // Each step is 1.4 smaller than the last in both directions, giving widths of 13.6, 12.2
        // and 10.8. After the loop y is the temple floor, 1.5 above the ground.
        float s = 0.7f * static_cast<float>(k);
        b.Box({0, y, 0.4f}, {13.6f - s * 2, 0.5f, 10.4f - s * 2}, kSand, kSandLight);
        y += 0.5f;
    }
    // The cella with its lit doorway, a ring of painted columns, a gilded roof and pediment.
    Vector3 cella{0, y, 0.8f}, size{7.0f, 5.0f, 5.6f};
    b.Box(cella, size, kWhite);
    b.Opening(cella, size, kFront, 0, 1.8f, 3.4f, lot.lit ? kLamp : Paint(kDark));
    float cols = 5.4f;
    Colonnade(b, {0, y, 0.4f}, 10.8f, 7.6f, 6, 4, 0.38f, cols, kRed, kBlue, kGold);
    float top = y + cols;
    b.Box({0, top, 0.4f}, {12.0f, 0.9f, 8.8f}, kWhite, kSand);
    // The slab's front face is 4.4 from its centre; setting the blue strip at 4.42 keeps it clear
    // of that face, so the two don't flicker into each other.
    b.Box({0, top + 0.25f, 0.4f - 4.42f}, {11.6f, 0.4f, 0.02f}, kBlue);
    float roof = top + 0.9f;
    b.Gable({0, roof, 0.4f}, 12.4f, 9.2f, 2.6f, kGold, kWhite);
    // The sun disc on the ridge.
    float r = (lot.h - roof - 2.6f) / 2;
    Paint sun(kGold, lot.lit ? 0.9f : 0.3f);
    {
        // A cylinder is built standing upright, so a quarter turn about x puts the disc on edge,
        // facing front. Starting it at -0.25 centres its 0.5 thickness on the ridge line.
        MeshBuilder::Frame f(b, {0, lot.h - r, 0.4f}, Quaternion::Euler(-90, 0, 0));
        b.Cylinder({0, -0.25f, 0}, r, r, 0.5f, 12, sun, sun);
    }
    for (float x : {-5.6f, -2.2f, 2.2f, 5.6f}) Brazier(b, {x, kPlotTop, -5.9f}, 1.2f);
    for (float x : {-5.8f, 5.8f})
        b.Lathe({x, roof, 0.4f - 4.6f}, {{0.3f, 0}, {0.3f, 0.6f}, {0, 1.2f}}, 5, {kGold}, false);
}

// A terrace wall with its garden on top, arches along the front.
void Terrace(MeshBuilder& b, Vector3 base, Vector2 size, float h, bool lit) {
    b.Box(base, {size.x, h, size.y}, kSand, kPalm);
    // One arch for each full 1.8 of width, rounded down: a terrace 11.2 wide gets 6 and one 5.0
    // wide gets 2.
    b.Windows(base, {size.x, h, size.y}, 1, static_cast<int>(size.x / 1.8f), h * 0.1f, h * 0.8f,
              0.55f, 0.9f, lit ? kLamp : Paint(kDark), kFront | kLeft, WindowShape::Arched);
}

// Piles four terraces with y as the running level, plants the first three and puts a pavilion on
// the last. The terraces are fixed at 3.8 each, so the pavilion's dome absorbs any difference in
// lot.h.
void HangingGardens(MeshBuilder& b, const Lot& lot) {
    Paving(b, lot);
    const float tier = 3.8f;
    Vector2 sizes[4] = {{14.4f, 13.6f}, {11.2f, 10.6f}, {8.0f, 7.6f}, {5.0f, 4.8f}};
    // The centres move back as the terraces shrink, so the planted ledges are deeper in front. The
    // front walls stand at z = -6.4, -4.1, -2.0 and -0.1, while the back walls step in by less
    // than 1.0 each time.
    Vector3 centres[4] = {{0, 0, 0.4f}, {0.3f, 0, 1.2f}, {0.6f, 0, 1.8f}, {0.8f, 0, 2.3f}};
    float y = kPlotTop;
    for (int k = 0; k < 4; ++k) {
        Terrace(b, centres[k] + Vector3{0, y, 0}, sizes[k], tier, lot.lit);
        y += tier;
        // This has to follow y += tier: the top terrace gets no planting, but the pavilion below
        // still needs y at the level of its roof.
        if (k == 3) break;
        // Palms at the front corners of each terrace, trailing green over the edge.
        Vector3 c = centres[k] + Vector3{0, y, 0};
        // Insets from the terrace edge that put the front trees on the ledge. On the lowest
        // terrace they stand at z = -5.0, between its edge at -6.4 and the next wall at -4.1.
        float hx = sizes[k].x / 2 - 1.6f, hz = sizes[k].y / 2 - 1.4f;
        b.Tree(c + Vector3{-hx, 0, -hz}, 3.6f, TreeKind::Palm, kPalm, kTrunk);
        b.Tree(c + Vector3{hx, 0, -hz}, 3.2f, TreeKind::Palm, kPalm, kTrunk);
        b.Tree(c + Vector3{-hx, 0, hz - 0.4f}, 2.6f, TreeKind::Round, kPalmDark, kTrunk);
        b.Tree(c + Vector3{-hx * 0.4f, 0, -hz}, 2.2f, TreeKind::Round, kPalmDark, kTrunk);
        // The greenery hangs 1.4 down from the terrace level, so its top is flush with the edge,
        // and it sits just outside the wall to stay visible.
        b.Box(c + Vector3{0, -1.4f, -sizes[k].y / 2 - 0.05f}, {sizes[k].x * 0.8f, 1.4f, 0.12f},
              kPalmDark);
        b.Box(c + Vector3{-sizes[k].x / 2 - 0.05f, -1.2f, 0}, {0.12f, 1.2f, sizes[k].y * 0.7f},
              kPalmDark);
    }
    // Waterfalls down the front of every terrace into a pool.
    Paint water(kWater, 0.35f);
    b.Box({0.2f, kPlotTop + 0.1f, -6.8f}, {3.2f, 4 * tier - 0.6f, 0.2f}, water);
    b.Box({0.2f, kPlotTop, -7.0f}, {4.6f, 0.1f, 1.0f}, water);
    for (int k = 0; k < 3; ++k)
        b.Box({0.2f, kPlotTop + tier * static_cast<float>(k + 1) - 0.3f, -6.75f},
              {3.5f, 0.3f, 0.3f}, Paint(kWhite, 0.3f));
    // A domed pavilion crowns the gardens.
    Vector3 top = centres[3] + Vector3{0, y, 0};
    b.Cylinder(top, 1.6f, 1.6f, 1.8f, 8, kWhite, kWhite);
    // The dome ends 0.6 below lot.h, where the finial of half-height 0.3 begins. The lot must
    // therefore be taller than y + 2.4.
    b.Dome(top + Vector3{0, 1.8f, 0}, 1.6f, lot.h - y - 1.8f - 0.6f, 8, 2, kGold);
    b.Octa(top + Vector3{0, lot.h - y - 0.3f, 0}, {0.25f, 0.3f, 0.25f},
           lot.lit ? kFlame : Paint(kGold));
    for (float x : {-1.9f, 1.9f})
        b.Tree(top + Vector3{x, 0, -1.4f}, 2.4f, TreeKind::Palm, kPalm, kTrunk);
}

// Reserves 4.6 at the top for the shrine and divides the rest into five equal tiers, carrying the
// level in y and the width in s. Stairs and shrine reuse tierH and y, so they follow any change in
// lot.h.
void GreatZiggurat(MeshBuilder& b, const Lot& lot) {
    Paving(b, lot);
    const int tiers = 5;
    float shrine = 4.6f;
    // With lot.h = 25 each tier is (20.4 - kPlotTop) / 5 high.
    float tierH = (lot.h - kPlotTop - shrine) / tiers;
    float y = kPlotTop;
    float s = 14.4f;
    Paint panel(Rgb(30, 70, 150));
    // Tiers of blue glazed brick with recessed panels and a gold band each.
    for (int k = 0; k < tiers; ++k) {
        // A tier narrows by 0.6 as it rises and the next starts 2.5 narrower than this one did,
        // which leaves a ledge 0.95 wide on every side. The starting widths are 14.4, 11.9, 9.4,
        // 6.9 and 4.4.
        b.Taper({0, y, 0.6f}, {s, s}, {s - 0.6f, s - 0.6f}, tierH, k % 2 ? kGlazeLight : kGlaze,
                kSand);
        // At 0.78 of its height the tier is s - 0.468 wide, so a band of s - 0.42 stands slightly
        // proud. A narrower band would vanish into the brick.
        b.Box({0, y + tierH * 0.78f, 0.6f}, {s - 0.42f, tierH * 0.12f, s - 0.42f}, kGold);
        // Gives 6, 5, 4, 3 and 2 panels from the bottom up. The last tier divides to almost
        // exactly 2, so the lower limit also keeps its second panel if rounding falls just short.
        int cols = std::max(2, static_cast<int>(s / 2.2f));
        b.Windows({0, y, 0.6f}, {s - 0.3f, tierH, s - 0.3f}, 1, cols, tierH * 0.15f, tierH * 0.55f,
                  0.5f, 1.0f, panel);
        y += tierH;
        s -= 2.5f;
    }
    // Three stairways meet at the first terrace; one climbs on to the top, braziers beside it.
    {
        MeshBuilder::Frame f(b, {0, kPlotTop, -6.4f}, -90);
        b.Extrude({0, 0, 0}, {{0, 0}, {2.0f, 0}, {2.0f, tierH}}, 2.2f, kSand, kSandLight);
        b.Extrude({2.0f, tierH, 0}, {{0, 0}, {5.0f, 0}, {5.0f, tierH * 3}}, 1.6f, kSand,
                  kSandLight);
    }
    for (float side : {-1.0f, 1.0f}) {
        MeshBuilder::Frame f(b, {side * 2.0f, kPlotTop, -6.6f}, side > 0 ? 0 : 180);
        // Each flight is highest at the middle and falls outwards over 4.6. The half turn for the
        // left flight reverses z as well as x, so the offset carries the sign of side and both
        // flights land at z = -6.3.
        b.Extrude({0, 0, 0.3f * side}, {{0, 0}, {4.6f, 0}, {0, tierH}}, 1.4f, kSand, kSandLight);
    }
    for (int k = 0; k < 3; ++k)
        for (float x : {-1.3f, 1.3f})
            Brazier(b,
                    {x, kPlotTop + tierH * (1.0f + static_cast<float>(k)),
                     -4.0f + 1.7f * static_cast<float>(k)},
                    0.6f);
    // The blue-and-gold shrine on top.
    Vector3 top{0, y, 0.6f}, size{3.4f, 2.8f, 3.4f};
    b.Box(top, size, kGlazeLight, kSand);
    b.Opening(top, size, kFront, 0, 1.0f, 1.9f, lot.lit ? kLamp : Paint(kGold));
    b.Opening(top, size, kLeft, 0, 1.0f, 1.9f, lot.lit ? kLamp : Paint(kGold));
    b.Box(top + Vector3{0, size.y, 0}, {3.8f, 0.4f, 3.8f}, kGold);
    // The box and its gold slab use 3.2 of the 4.6 reserved for the shrine, leaving 1.4 for this
    // roof. The corner horns are 1.2 high and stay below its tip.
    b.Taper(top + Vector3{0, size.y + 0.4f, 0}, {3.0f, 3.0f}, {0.3f, 0.3f},
            lot.h - y - size.y - 0.4f, kGold, kGold);
    for (float x : {-1.7f, 1.7f})
        for (float z : {-1.7f, 1.7f})
            b.Cone(top + Vector3{x, size.y + 0.4f, z}, 0.3f, 1.2f, 4, kGold);
    for (float x : {-6.0f, 6.0f}) Brazier(b, {x, kPlotTop, -6.6f}, 1.4f);
    for (float x : {-5.4f, 5.4f}) b.Tree({x, kPlotTop, 5.0f}, 5.0f, TreeKind::Palm, kPalm, kTrunk);
    for (float x : {-5.4f, 5.4f})
        for (float z : {-4.6f, 6.2f}) Brazier(b, {x, kPlotTop + tierH, z}, 0.6f);
}

// Builds the body from fixed sizes on a plinth 4.0 high. The head alone stretches to fit lot.h,
// through hh.
void GuardianSphinx(MeshBuilder& b, const Lot& lot) {
    Paving(b, lot);
    // A tall plinth with a gold band and a stair, the guardian seated on it facing the front.
    b.Taper({0, kPlotTop, 1.0f}, {11.0f, 12.6f}, {10.2f, 11.8f}, 4.0f, kSandDark, kSand);
    // Three quarters of the way up, the plinth has narrowed to 10.4 × 12.0, so a band of 10.45 ×
    // 12.05 shows just outside it.
    b.Box({0, kPlotTop + 3.0f, 1.0f}, {10.45f, 0.4f, 12.05f}, kGold);
    b.Windows({0, kPlotTop, 1.0f}, {10.6f, 4.0f, 12.2f}, 1, 6, 0.6f, 2.0f, 0.5f, 1.0f,
              Paint(kSandDark), kFront | kLeft | kRight);
    {
        MeshBuilder::Frame f(b, {0, kPlotTop, -7.0f}, -90);
        // Rises the plinth's full 4.0 and ends at z = -4.6, behind the plinth's top front edge at
        // -4.9, so the stair runs into the platform without a gap.
        b.Extrude({0, 0, 0}, {{0, 0}, {2.4f, 0}, {2.4f, 4.0f}}, 3.0f, kSandLight, kSandLight);
    }
    float y = kPlotTop + 4.0f;
    // Haunches behind, the chest rising, forelegs straight down to the paws.
    b.Lathe({0, y, 3.2f}, {{3.6f, 0}, {3.6f, 3.0f}, {3.0f, 5.4f}, {1.6f, 6.6f}, {0, 7.0f}}, 10,
            {kSand, kSand, kSandLight, kSandLight}, false, 18);
    {
        // Tips the chest 18 degrees towards the front. Its length of 15 then rises only about
        // 14.3, and the headdress, which starts 11.8 above the plinth, overlaps the join.
        MeshBuilder::Frame f(b, {0, y, 1.4f}, Quaternion::Euler(-18, 0, 0));
        b.Taper({0, 0, 0}, {5.8f, 5.0f}, {4.4f, 3.4f}, 15.0f, kSand, kSandLight);
    }
    for (float x : {-1.5f, 1.5f}) {
        b.Taper({x, y, -2.2f}, {1.7f, 1.7f}, {1.4f, 1.5f}, 9.4f, kSand, kSandLight);
        b.Box({x, y, -3.2f}, {1.8f, 0.9f, 2.2f}, kSandDark, kSandLight);
        for (float t : {-0.5f, 0.0f, 0.5f})
            b.Box({x + t, y, -4.35f}, {0.4f, 0.5f, 0.3f}, kSandLight);
    }
    // The head in its striped headdress, the gold cobra at the brow.
    float headBase = y + 14.6f;
    float crown = 1.2f;
    // The head's height is what remains between headBase and the crown. The face, nose, eyes and
    // cobra are placed as fractions of it, so they keep their places when lot.h changes.
    float hh = lot.h - crown - headBase;
    float dress = 2.8f + hh;
    b.Taper({0, headBase - 2.8f, -1.6f}, {5.4f, 3.2f}, {3.2f, 3.0f}, dress, kBlue, kGold);
    for (int k = 0; k < 5; ++k) {
        // Dividing by 5.5 instead of 5 keeps the top stripe at 0.82 of the headdress, clear of the
        // crown.
        float t = (static_cast<float>(k) + 0.5f) / 5.5f;
        // The stripe follows the headdress's taper from 5.4 to 3.2 wide and 3.2 to 3.0 deep, with
        // 0.02 added so that it stands out from the blue.
        b.Box({0, headBase - 2.8f + dress * t, -1.6f}, {5.42f - 2.2f * t, 0.35f, 3.22f - 0.2f * t},
              kGold);
    }
    b.Box({0, headBase - 0.6f, -3.15f}, {2.4f, hh * 0.85f, 0.5f}, kSandLight, kSandLight);
    b.Box({0, headBase + hh * 0.2f, -3.5f}, {0.5f, 1.0f, 0.3f}, kSand);
    b.Box({0, headBase - 1.6f, -3.3f}, {0.7f, 1.0f, 0.5f}, kBlue, kGold);
    for (float x : {-0.6f, 0.6f})
        b.Box({x, headBase + hh * 0.45f, -3.42f}, {0.5f, 0.22f, 0.05f}, kDark);
    // The crown starts 1.2 below lot.h and closes to a point exactly there.
    b.Lathe({0, lot.h - crown, -1.6f}, {{0.9f, 0}, {0.5f, crown * 0.6f}, {0, crown}}, 6, {kGold},
            false);
    b.Cone({0, headBase + hh * 0.75f, -3.2f}, 0.3f, 0.9f, 4, kGold);
    // Obelisks and fires flank the approach; a row of small sphinxes lines it.
    for (float x : {-6.6f, 6.6f}) {
        b.Taper({x, kPlotTop, -5.8f}, {1.2f, 1.2f}, {0.7f, 0.7f}, 9.0f, kGranite, kGranite);
        b.Taper({x, kPlotTop + 9.0f, -5.8f}, {0.7f, 0.7f}, {0, 0}, 0.8f, kGold, kGold);
        Brazier(b, {x, kPlotTop, -3.2f}, 1.2f);
        for (int k = 0; k < 3; ++k) {
            float z = -1.0f + 2.4f * static_cast<float>(k);
            b.Box({x, kPlotTop, z}, {0.9f, 0.6f, 1.6f}, kSand, kSandLight);
            b.Box({x, kPlotTop + 0.6f, z - 0.5f}, {0.6f, 0.7f, 0.6f}, kBlue, kGold);
        }
    }
    // A colonnade along the back of the plinth, palms at its ends.
    for (int k = 0; k < 6; ++k)
        Column(b, {-4.5f + 1.8f * static_cast<float>(k), kPlotTop + 4.0f, 6.6f}, 0.3f, 3.4f, kRed,
               kGold);
    // 7.4 is the plinth's 4.0 plus the columns' 3.4, so the beam lies on the colonnade.
    b.Box({0, kPlotTop + 7.4f, 6.6f}, {10.0f, 0.5f, 0.9f}, kWhite, kSand);
    b.Tree({-5.4f, kPlotTop, 6.0f}, 4.8f, TreeKind::Palm, kPalm, kTrunk);
    b.Tree({5.4f, kPlotTop, 6.0f}, 4.4f, TreeKind::Palm, kPalm, kTrunk);
    for (float x : {-3.6f, 3.6f}) Brazier(b, {x, kPlotTop + 4.0f, -4.6f}, 1.0f);
}

// Raises the tower in stages with y as the running level: each stage is placed at y and its height
// then added, so the order of the additions matters. The stages total 30.5 above the ground and
// the statue takes the rest of lot.h.
void GreatLighthouse(MeshBuilder& b, const Lot& lot) {
    // The ground here is water, so the island, quay and galleys all rise from its surface at
    // kPlotTop.
    Plot(b, lot, Paint(kWater, 0.1f), kSandDark);
    b.Box({0, kPlotTop, 1.0f}, {13.6f, 1.2f, 12.6f}, kSandDark, kSand);
    b.Box({0, kPlotTop, -6.2f}, {4.0f, 0.9f, 3.0f}, kSandDark, kSand);
    float y = kPlotTop + 1.2f;
    Paint lit = lot.lit ? kLamp : Paint(kDark);
    // The harbour wall round the island, towers at its corners.
    for (float x : {-6.4f, 6.4f})
        for (float z : {-5.0f, 7.0f}) {
            b.Box({x, y, z}, {1.3f, 2.6f, 1.3f}, kSand, kSandLight);
            b.Taper({x, y + 2.6f, z}, {1.5f, 1.5f}, {0, 0}, 0.8f, kGold, kGold);
        }
    // Walls run along both sides and, below, along the back; the front is left open towards the
    // quay.
    for (float x : {-6.4f, 6.4f}) b.Box({x, y, 1.0f}, {0.6f, 1.4f, 11.4f}, kSand, kSandLight);
    b.Box({0, y, 7.0f}, {12.2f, 1.4f, 0.6f}, kSand, kSandLight);
    // Square base tier, octagonal middle tier, round top tier, the fire and its statue.
    float t1 = 15.0f;
    b.Taper({0, y, 1.0f}, {8.6f, 8.6f}, {7.4f, 7.4f}, t1, kWhite, kSand);
    for (int k = 0; k < 4; ++k) {
        MeshBuilder::Frame f(b, {0, y, 1.0f}, 90.0f * static_cast<float>(k));
        for (int r = 0; r < 5; ++r)
            for (int c = -1; c <= 1; ++c) {
                float yy = 1.8f + 2.7f * static_cast<float>(r);
                // The wall's half-width shrinks from 4.3 to 3.7 over the tier, and 0.04 holds the
                // window off it. At yy = 1.8 this is 4.3 - 0.072 + 0.04 = 4.268. The upper edge
                // leans in by 0.05, close to the wall's own 0.048 over 1.2.
                float half = 4.3f - 0.6f * yy / t1 + 0.04f;
                float x = 2.0f * static_cast<float>(c);
                b.Face({{x + 0.35f, yy, -half},
                        {x + 0.35f, yy + 1.2f, -half + 0.05f},
                        {x - 0.35f, yy + 1.2f, -half + 0.05f},
                        {x - 0.35f, yy, -half}},
                       lit);
            }
        // A triton blowing his horn on each corner of the first terrace.
        MeshBuilder::Frame g(b, {-3.7f, t1, -3.7f}, 0);
        // This frame is nested in the side's frame, so one corner position is repeated at all four
        // corners. Its height is t1 alone because the outer frame already sits at y, which is only
        // raised after the loop. The figure starts 0.6 up, level with the top of the slab laid
        // next.
        b.Box({0, 0, 0}, {0.8f, 0.6f, 0.8f}, kSand);
        b.Cylinder({0, 0.6f, 0}, 0.3f, 0.2f, 1.4f, 5, kGold, kGold);
        b.Sphere({0, 2.2f, 0}, 0.3f, 5, 3, kGold);
    }
    y += t1;
    b.Box({0, y, 1.0f}, {8.0f, 0.6f, 8.0f}, kSand, kSandLight);
    y += 0.6f;
    float t2 = 8.4f;
    b.Cylinder({0, y, 1.0f}, 3.0f, 2.7f, t2, 8, kWhite, kSand, 22.5f);
    b.Windows({0, y, 1.0f}, {4.6f, t2, 4.6f}, 3, 1, 1.4f, 2.4f, 0.35f, 0.5f, lit);
    y += t2;
    b.Cylinder({0, y, 1.0f}, 3.2f, 3.2f, 0.5f, 8, kSand, kSandLight, 22.5f);
    y += 0.5f;
    float t3 = 4.0f;
    for (int k = 0; k < 8; ++k) {
        // Starting at 22.5 degrees lines the eight posts up with the corners of the octagonal
        // floor and cap, which are turned by the same angle.
        float a = (22.5f + 45.0f * static_cast<float>(k)) * kDeg;
        b.Box({1.8f * std::cos(a), y, 1.0f + 1.8f * std::sin(a)}, {0.4f, t3, 0.4f}, kWhite);
    }
    // Two overlapping flames, a tall deep orange one and a wider, lower yellow one. Both glow even
    // when lot.lit is off and stay under the cap at t3.
    b.Octa({0, y + 1.9f, 1.0f}, {1.4f, 1.9f, 1.4f}, Paint(Rgb(255, 150, 40), 1.0f));
    b.Octa({0, y + 1.6f, 1.0f}, {1.9f, 1.2f, 1.9f}, Paint(Rgb(255, 200, 90), 0.9f));
    b.Cylinder({0, y + t3, 1.0f}, 2.3f, 1.8f, 0.8f, 8, kGold, kGold, 22.5f);
    y += t3 + 0.8f;
    // With lot.h = 38 the statue gets 7.5 - kPlotTop. Body, head and shoulder are fractions of
    // this height, so the figure scales as one.
    float statue = lot.h - y;
    b.Cylinder({0, y, 1.0f}, 0.6f, 0.45f, statue * 0.7f, 6, kGold, kGold);
    b.Sphere({0, y + statue * 0.7f + 0.45f, 1.0f}, 0.45f, 6, 3, kGold);
    // The raised arm ends 0.1 below lot.h to allow for the beam's own thickness.
    b.Beam({0.3f, y + statue * 0.6f, 1.0f}, {0.6f, lot.h - 0.1f, 0.8f}, 0.25f, kGold);
    for (float x : {-1.4f, 1.4f}) Brazier(b, {x, kPlotTop + 0.9f, -7.0f}, 0.8f);
    for (float x : {-4.6f, 4.6f})
        b.Tree({x, kPlotTop + 1.2f, 5.2f}, 4.6f, TreeKind::Palm, kPalm, kTrunk);
    // Galleys coming into harbour.
    Galley(b, {-4.8f, kPlotTop, -6.0f}, 80, 0.75f);
    Galley(b, {4.8f, kPlotTop, -6.0f}, -80, 0.7f);
}

// Sets the pyramid a little behind the centre so that the temple, chapels and gate fit in front.
// Only the pyramid depends on lot.h; everything round it has a fixed size.
void GoldenPyramid(MeshBuilder& b, const Lot& lot) {
    Plot(b, lot, kSandLight, kSandDark);
    // The enclosure wall with its gate towers and crenels.
    for (int k = 0; k < 4; ++k) {
        MeshBuilder::Frame f(b, {0, kPlotTop, 0}, 90.0f * static_cast<float>(k));
        // The front side is built in two lengths covering 1.2 to 8.0 on either side, which leaves
        // a gap for the gate towers. The other three sides are one unbroken wall.
        if (k == 0) {
            b.Box({-4.6f, 0, -7.6f}, {6.8f, 1.2f, 0.6f}, kSand, kSandLight);
            b.Box({4.6f, 0, -7.6f}, {6.8f, 1.2f, 0.6f}, kSand, kSandLight);
            for (float x : {-1.0f, 1.0f})
                b.Taper({x, 0, -7.3f}, {1.2f, 1.2f}, {0.9f, 0.9f}, 3.0f, kWhite, kGold);
        } else {
            b.Box({0, 0, -7.6f}, {15.8f, 1.2f, 0.6f}, kSand, kSandLight);
        }
        for (int c = 0; c < 6; ++c) {
            float x = -6.6f + 2.64f * static_cast<float>(c);
            // The crenels fall at ±1.32, ±3.96 and ±6.6; on the front the pair at ±1.32 is dropped
            // because the gate towers stand there.
            if (k == 0 && std::fabs(x) < 1.6f) continue;
            b.Box({x, 1.2f, -7.6f}, {0.6f, 0.4f, 0.6f}, kSandDark, kSand);
        }
    }
    // The pyramid: smooth white courses, gold bands, a gold capstone that shines.
    float cap = 5.0f;
    float body = lot.h - kPlotTop - cap;
    const int courses = 16;
    // By similar triangles this is the width the whole pyramid has at the foot of the capstone, so
    // the gold point continues the slope without a kink. With lot.h = 40 it is 62 / (40 -
    // kPlotTop).
    float base = 12.4f, topSize = base * cap / (body + cap);
    for (int k = 0; k < courses; ++k) {
        float f0 = static_cast<float>(k) / courses, f1 = static_cast<float>(k + 1) / courses;
        // Both widths come from the same straight line, so one course's top equals the next one's
        // bottom and the faces stay smooth.
        float s0 = base + (topSize - base) * f0, s1 = base + (topSize - base) * f1;
        // Course 11 of 0 to 15 is the gold one, from about 69 to 75 per cent of the way up; the
        // rest alternate between two near-identical whites so that the courses can be told apart.
        const Color& c = k == 11 ? kGold : (k % 2 ? kWhite : Shade(kWhite, 0.97f));
        b.Taper({0, kPlotTop + body * f0, 1.2f}, {s0, s0}, {s1, s1}, body / courses, c, kWhite);
    }
    Paint gold(kGold, lot.lit ? 0.8f : 0.25f);
    b.Taper({0, kPlotTop + body, 1.2f}, {topSize, topSize}, {0, 0}, cap, gold, gold);
    // The temple before it and the three queens' pyramids beside it.
    Vector3 temple{0, kPlotTop, -5.2f}, tsize{5.6f, 2.6f, 2.4f};
    b.Box(temple, tsize, kSandLight, kSand);
    for (int k = 0; k < 6; ++k)
        Column(b, {-2.5f + 1.0f * static_cast<float>(k), kPlotTop, -6.5f}, 0.2f, 2.6f,
               k % 2 ? kBlue : kRed, kGold);
    // Shifted 0.4 forward and deepened to 3.2, the roof reaches z = -7.2 and covers the columns at
    // -6.5. They are as tall as the temple, so it rests on both.
    b.Box(temple + Vector3{0, tsize.y, -0.4f}, {6.0f, 0.4f, 3.2f}, kWhite, kGold);
    b.Opening(temple, tsize, kFront, 0, 1.0f, 1.8f, lot.lit ? kLamp : Paint(kDark));
    for (float x : {-5.8f, 5.8f}) {
        b.Taper({x, kPlotTop, -4.8f}, {3.0f, 3.0f}, {0, 0}, 3.6f, kWhite, kWhite);
        b.Taper({x, kPlotTop + 3.0f, -4.8f}, {0.5f, 0.5f}, {0, 0}, 0.6f, kGold, kGold);
    }
    b.Taper({-5.8f, kPlotTop, -1.2f}, {2.4f, 2.4f}, {0, 0}, 2.8f, kWhite, kWhite);
    b.Taper({-5.8f, kPlotTop + 2.3f, -1.2f}, {0.4f, 0.4f}, {0, 0}, 0.5f, kGold, kGold);
    // Each queen's chapel before her pyramid, and the sun boat in its pit.
    for (Vector3 c : {Vector3{-5.8f, kPlotTop, -6.7f}, Vector3{5.8f, kPlotTop, -6.7f},
                      Vector3{-7.0f, kPlotTop, -1.2f}}) {
        b.Box(c, {1.0f, 0.9f, 0.8f}, kSandLight, kSand);
        b.Gable(c + Vector3{0, 0.9f, 0}, 1.2f, 1.0f, 0.4f, kGold, kSandLight);
    }
    Galley(b, {6.6f, kPlotTop, -2.4f}, 0, 0.55f);
    for (float x : {-6.2f, 6.2f})
        for (float z : {3.6f, 6.0f}) {
            b.Taper({x, kPlotTop, z}, {0.8f, 0.8f}, {0.45f, 0.45f}, 6.6f, kGranite, kGranite);
            b.Taper({x, kPlotTop + 6.6f, z}, {0.45f, 0.45f}, {0, 0}, 0.6f, kGold, kGold);
        }
    for (float x : {-3.4f, 3.4f}) Brazier(b, {x, kPlotTop, -6.8f}, 1.2f);
    for (float x : {-2.0f, 2.0f}) {
        b.Box({x, kPlotTop, -3.4f}, {0.9f, 0.6f, 1.6f}, kSand, kSandLight);
        b.Box({x, kPlotTop + 0.6f, -3.9f}, {0.6f, 0.7f, 0.6f}, kBlue, kGold);
    }
    b.Tree({5.6f, kPlotTop, -1.0f}, 4.4f, TreeKind::Palm, kPalm, kTrunk);
    b.Tree({5.6f, kPlotTop, 1.6f}, 4.0f, TreeKind::Palm, kPalm, kTrunk);
    b.Tree({-5.8f, kPlotTop, 1.8f}, 4.2f, TreeKind::Palm, kPalm, kTrunk);
    b.Tree({-3.6f, kPlotTop, 6.6f}, 3.6f, TreeKind::Palm, kPalm, kTrunk);
    b.Tree({3.6f, kPlotTop, 6.6f}, 3.4f, TreeKind::Palm, kPalm, kTrunk);
}

// A small shrine: a white cube under a gold stepped roof.
void Shrine(MeshBuilder& b, Vector3 base, float s, bool lit) {
    // The cube takes 0.8 s and the roof 0.7 s, so a shrine stands 1.5 s high and all its parts
    // scale together.
    b.Box(base, {s, s * 0.8f, s}, kWhite, kSand);
    b.Opening(base, {s, s * 0.8f, s}, kFront, 0, s * 0.35f, s * 0.5f, lit ? kLamp : Paint(kDark));
    b.Taper(base + Vector3{0, s * 0.8f, 0}, {s * 1.1f, s * 1.1f}, {s * 0.2f, s * 0.2f}, s * 0.7f,
            kGold, kGold);
}

// Reserves 7.0 for the spire and splits the rest into six levels, with y as the running height.
// The stair and crown use y after the loop, when it is the hilltop.
void TempleMountain(MeshBuilder& b, const Lot& lot) {
    Plot(b, lot, kPalm, kPalmDark);
    // The hill itself, terraced all the way up; each terrace carries a row of shrines.
    const int levels = 6;
    float spire = 7.0f;
    float step = (lot.h - kPlotTop - spire) / levels;
    float y = kPlotTop;
    for (int k = 0; k < levels; ++k) {
        // Each level starts 1.0 narrower than the one below but slopes in by only 0.7, so a ledge
        // 0.3 wide is left between them.
        float r0 = 7.2f - 1.0f * static_cast<float>(k), r1 = r0 - 0.7f;
        b.Lathe({0, y, 0.4f}, {{r0, 0}, {r1, step * 0.85f}, {r1, step}}, 12,
                {k % 2 ? kSandDark : kSand, kPalm}, true, 15, 0.04f);
        y += step;
        // The summit holds the crown instead of shrines. Leaving after y += step keeps y at the
        // hilltop for the code below.
        if (k == levels - 1) break;
        // This lies 0.3 inside the foot of the next level, so the shrines and palms are partly set
        // into the slope behind the narrow ledge.
        float rr = r1 - 0.6f;
        // 7, 6, 5, 4 and 3 shrines from the bottom up. The angle below divides by count - 1, so
        // the count must never drop to 1; with six levels and the summit skipped it can't.
        int count = 7 - k;
        for (int s = 0; s < count; ++s) {
            float a =
                (195.0f + 150.0f * static_cast<float>(s) / static_cast<float>(count - 1)) * kDeg;
            // Turns each shrine's door outwards. The shrines fan from 195 to 345 degrees, the
            // front half; at 270 degrees atan2 gives -90, so the yaw is 90 - 90 = 0 and the door
            // faces straight to the front.
            MeshBuilder::Frame f(b, {rr * std::cos(a), y, 0.4f + rr * std::sin(a)},
                                 -std::atan2(std::sin(a), std::cos(a)) / kDeg - 90);
            Shrine(b, {0, 0, 0}, 1.1f - 0.08f * static_cast<float>(k), lot.lit);
        }
        for (float a0 : {40.0f, 110.0f}) {
            // The palms stay between 40 and 170 degrees, behind the hill and clear of the shrines'
            // arc.
            float a = (a0 + 15.0f * static_cast<float>(k)) * kDeg;
            b.Tree({rr * std::cos(a), y, 0.4f + rr * std::sin(a)}, 2.6f, TreeKind::Palm, kPalm,
                   kTrunk);
        }
    }
    // The grand stair straight up the front, braziers at every landing.
    {
        MeshBuilder::Frame f(b, {0, kPlotTop, -6.8f}, -90);
        // The run of 5.6 takes the stair from the hill's foot at z = -6.8 to -1.2, close to the
        // summit's front edge at -1.1, so it must change along with levels and the 1.0 step in
        // radius.
        float run = 1.0f * (levels - 1) + 0.6f;
        b.Extrude({0, 0, 0}, {{0, 0}, {run, 0}, {run, y - kPlotTop}}, 1.8f, kWhite, kSandLight);
    }
    for (int k = 1; k < levels; k += 2)
        for (float x : {-1.3f, 1.3f})
            Brazier(b,
                    {x, kPlotTop + step * static_cast<float>(k),
                     -6.8f + 1.0f * static_cast<float>(k) + 0.4f},
                    0.6f);
    // The crown: a gold stupa-spire on a white shrine.
    Vector3 top{0, y, 0.4f};
    b.Box(top, {3.2f, 1.4f, 3.2f}, kWhite, kSand);
    b.Opening(top, {3.2f, 1.4f, 3.2f}, kFront, 0, 0.8f, 1.1f, lot.lit ? kLamp : Paint(kDark));
    b.Dome(top + Vector3{0, 1.4f, 0}, 1.6f, 2.0f, 10, 3, kGold);
    // The dome ends at 3.4 and the spire starts at 3.2, so it is rooted in the dome; its height
    // brings the tip to lot.h.
    b.Cone(top + Vector3{0, 3.2f, 0}, 0.5f, spire - 3.2f, 6, Paint(kGold, lot.lit ? 0.6f : 0.2f));
    for (float x : {-1.4f, 1.4f}) Brazier(b, {x, kPlotTop, -7.4f}, 1.0f);
}

// Keeps 4.0 for the crown and divides the rest into eight equal tiers. Each pass of the loop adds
// a tier, its windows and its stretch of ramp before y moves up.
void TowerOfTheHeavens(MeshBuilder& b, const Lot& lot) {
    Paving(b, lot);
    // A spiral ziggurat: round tiers, each narrower, with a ramp winding round them.
    const int tiers = 8;
    float crown = 4.0f;
    float tierH = (lot.h - kPlotTop - crown) / tiers;
    float y = kPlotTop;
    Paint lit = lot.lit ? kLamp : Paint(kDark);
    for (int k = 0; k < tiers; ++k) {
        // The radius falls from 6.9 to 2.14. The last tier narrows to 1.64 at its top, just enough
        // to carry the shrine of radius 1.6.
        float r = 6.9f - 0.68f * static_cast<float>(k);
        const Color& c = k % 2 ? kSand : kSandLight;
        // Each tier is turned 15 degrees further, half of one side of a twelve-sided drum, so
        // corners sit above the middles of the sides below.
        b.Cylinder({0, y, 0}, r, r - 0.5f, tierH, 12, c, kSandDark, static_cast<float>(k) * 15.0f);
        for (int w = 0; w < 6; ++w) {
            // Six windows 60 degrees apart, shifted by 40 degrees per tier so that they don't line
            // up in columns. The angle may pass 360, which does no harm to sin, cos or a yaw.
            float a = (static_cast<float>(k) * 40.0f + 60.0f * static_cast<float>(w)) * kDeg;
            float rr = r - 0.3f;
            MeshBuilder::Frame f(b, {rr * std::cos(a), y + tierH * 0.3f, rr * std::sin(a)},
                                 -a / kDeg - 90);
            b.Box({0, 0, -0.05f}, {0.8f, tierH * 0.45f, 0.2f}, lit);
        }
        // This tier's length of ramp: a quarter turn climbing one tier.
        const int seg = 5;
        for (int s = 0; s < seg; ++s) {
            float t0 = static_cast<float>(s) / seg, t1 = static_cast<float>(s + 1) / seg;
            // Each tier's ramp covers 100 degrees in five beams of 20 degrees. It ends at the
            // angle and height where the next tier's begins, while the radius steps in by 0.68;
            // over eight tiers it winds round 800 degrees.
            float a0 = (static_cast<float>(k) * 100.0f + 100.0f * t0) * kDeg,
                  a1 = (static_cast<float>(k) * 100.0f + 100.0f * t1) * kDeg;
            float rr = r + 0.2f;
            Vector3 p0{rr * std::cos(a0), y + tierH * t0, rr * std::sin(a0)};
            Vector3 p1{rr * std::cos(a1), y + tierH * t1, rr * std::sin(a1)};
            b.Beam(p0, p1, 0.6f, kSandDark);
        }
        y += tierH;
    }
    // Clouds drift round the upper tiers.
    const Color cloud = Rgb(250, 250, 252);
    for (int c = 0; c < 4; ++c) {
        float a = (30.0f + 90.0f * static_cast<float>(c)) * kDeg;
        // The clouds climb as they circle, at 4.6, 5.4, 6.2 and 7.0 tiers up, one in each quarter.
        float cy = kPlotTop + tierH * (4.6f + 0.8f * static_cast<float>(c));
        Vector3 at{4.6f * std::cos(a), cy, 4.6f * std::sin(a)};
        // The uneven scale flattens the spheres into wide, low puffs: a radius of 1.6 becomes 2.24
        // across, 1.12 up and 1.92 deep. It also scales the offsets between the three spheres.
        MeshBuilder::Frame f(b, at, 0, {1.4f, 0.7f, 1.2f});
        b.Sphere({0, 0, 0}, 1.6f, 7, 4, cloud);
        b.Sphere({1.3f, -0.3f, 0.3f}, 1.2f, 7, 3, cloud);
        b.Sphere({-1.2f, -0.4f, -0.2f}, 1.1f, 7, 3, cloud);
    }
    // The crown: a gold shrine and its beacon fire.
    Vector3 top{0, y, 0};
    b.Cylinder(top, 1.6f, 1.4f, 1.8f, 8, kGlaze, kGold);
    // The cone ends 0.9 below lot.h and the fire reaches from 1.2 below it up to lot.h itself, so
    // the flame wraps the cone's tip.
    b.Cone(top + Vector3{0, 1.8f, 0}, 1.5f, crown - 1.8f - 0.9f, 8, kGold);
    b.Octa(top + Vector3{0, crown - 0.6f, 0}, {0.5f, 0.6f, 0.5f}, Paint(Rgb(255, 220, 120), 1.0f));
    for (float x : {-3.0f, 3.0f}) Brazier(b, {x, kPlotTop, -7.4f}, 1.2f);
}

}  // namespace

// Two parallel lists of sixteen, heights and builders, matched by position, so an entry must be
// added, moved or removed in both. Builders subtract fixed parts from lot.h without checking:
// TempleOfTheSun needs more than kPlotTop + 10.4, HangingGardens more than kPlotTop + 17.6 and
// GreatLighthouse more than kPlotTop + 30.5, or their top pieces get a negative size.
const Theme kTempleCity = {
    {4.0f, 5.0f, 6.2f, 7.5f, 9.0f, 12.0f, 12.5f, 14.0f, 17.0f, 21.0f, 25.0f, 25.5f, 38.0f, 40.0f,
     46.0f, 60.0f},
    {MarketStall, ScribesHouse, Bakehouse, WellHouse, ColumnedVilla, GraniteObelisk, MoonShrine,
     Bathhouse, TempleOfTheSun, HangingGardens, GreatZiggurat, GuardianSphinx, GreatLighthouse,
     GoldenPyramid, TempleMountain, TowerOfTheHeavens},
};

}  // namespace art
