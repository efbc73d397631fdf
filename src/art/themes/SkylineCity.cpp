// Skyline City: the modern metropolis. Concrete and white render, blue and mirrored glass,
// parks on roofs, neon signs; shop fronts glow from the start, whole towers from 512 on.
#include <cmath>

#include "art/Theme.h"

namespace art {

namespace {

const Color kConcrete = Rgb(206, 206, 200);
const Color kConcreteDark = Rgb(168, 168, 164);
const Color kWhite = Rgb(242, 242, 240);
const Color kGlassBlue = Rgb(66, 122, 182);
const Color kGlassDeep = Rgb(44, 78, 128);
const Color kMirror = Rgb(154, 194, 224);
const Color kMirrorDark = Rgb(112, 150, 186);
const Color kSteel = Rgb(120, 128, 140);
const Color kAsphalt = Rgb(80, 82, 88);
const Color kPavement = Rgb(196, 196, 192);
const Color kPavementDark = Rgb(150, 150, 148);
const Color kGreen = Rgb(98, 172, 86);
const Color kGreenDark = Rgb(70, 140, 70);
const Color kTrunk = Rgb(120, 90, 64);
const Color kRed = Rgb(222, 62, 52);
const Color kYellow = Rgb(250, 204, 60);
const Color kWater = Rgb(80, 190, 230);
const Paint kNeonPink(Rgb(255, 72, 172), 0.9f);
const Paint kNeonCyan(Rgb(64, 232, 250), 0.9f);
const Paint kShopLight(Rgb(250, 244, 210), 0.6f);
const Paint kLit(Rgb(255, 228, 150), 0.8f);
const Paint kBeacon(Rgb(255, 60, 50), 1.0f);

// For std::cos and std::sin, which take radians. Frame yaws and Quaternion::Euler are given in
// degrees, so an angle used for both has to be converted.
constexpr float kDeg = engine::Mathf::Deg2Rad;

void Sidewalk(MeshBuilder& b, const Lot& lot) { Plot(b, lot, kPavement, kPavementDark); }

// The switch for a whole tower: builders fetch the paint once and use it for all their floor
// bands, so the bands change together. Unlit, the result is the plain day colour.
Paint Glazing(const Lot& lot, const Color& day) { return lot.lit ? kLit : Paint(day); }

// A glass tower block: a box wrapped in floor bands, its top at base.y + size.y.
void GlassBlock(MeshBuilder& b, Vector3 base, Vector3 size, float floorH, const Color& glass,
                const Paint& bands) {
    // The first paint covers the walls and the last one the top, a split that cylinders follow
    // too.
    b.Box(base, size, glass, kConcreteDark);
    // The count is cut to whole floors while the spacing stays at floorH, so the rest stays bare
    // below the top: 5.4 high with floors of 1.0 gives 5 bands and 0.4 of plain glass.
    int floors = static_cast<int>(size.y / floorH);
    b.Windows(base, size, floors, 1, 0, floorH, 1.0f, 0.22f, bands, kAllSides, WindowShape::Band);
}

// A render block with rows of windows: a grid of panes, or one band a floor when cols is 0.
void RenderBlock(MeshBuilder& b, Vector3 base, Vector3 size, int floors, int cols,
                 const Paint& window) {
    b.Box(base, size, kWhite, kConcreteDark);
    // Here the spacing is stretched to fill the height instead, so floors must be at least 1 or
    // this divides by zero.
    float floorH = size.y / static_cast<float>(floors);
    if (cols > 0)
        b.Windows(base, size, floors, cols, 0.3f, floorH, 0.5f, 0.55f, window);
    else
        b.Windows(base, size, floors, 1, 0.3f, floorH, 0.8f, 0.5f, window, kAllSides,
                  WindowShape::Band);
}

void Umbrella(MeshBuilder& b, Vector3 base, const Color& c) {
    b.Box(base, {0.08f, 1.8f, 0.08f}, kSteel);
    // The canopy starts 0.2 below the tip of the 1.8 pole and rises 0.5, so the tip is hidden
    // inside the cone.
    b.Cone(base + Vector3{0, 1.6f, 0}, 0.9f, 0.5f, 6, c);
    // The table is a solid drum around the same pole, with a white top.
    b.Cylinder(base, 0.45f, 0.45f, 0.75f, 6, kSteel, kWhite);
}

void ConvenienceStore(MeshBuilder& b, const Lot& lot) {
    Sidewalk(b, lot);
    Vector3 at{0.2f, kPlotTop, 1.0f}, size{5.4f, 3.2f, 4.2f};
    b.Box(at, size, kWhite, kConcreteDark);
    b.Opening(at, size, kFront, 0, 5.0f, 2.1f, kShopLight, WindowShape::Rect, 0.15f);
    // Boxes are centred in x and z, so half the sign's 0.12 depth is added to the wall's offset to
    // set its back flush against the wall.
    b.Box(at + Vector3{0, 2.35f, -size.z / 2 - 0.06f}, {5.4f, 0.7f, 0.12f}, kNeonCyan);
    // The panel spans 0.115 to 0.165 in front of the wall, while the sign ends at 0.12. It
    // therefore sinks in slightly and stands proud, which keeps the two front faces from lying in
    // one plane.
    b.Box(at + Vector3{0, 2.45f, -size.z / 2 - 0.14f}, {2.4f, 0.45f, 0.05f}, Paint(kWhite, 0.6f));
    // The rooftop unit takes up the height that is left, so its top lands exactly on lot.h. The
    // lot must be higher than kPlotTop + 3.2.
    b.Box(at + Vector3{1.2f, size.y, 0.6f}, {1.6f, lot.h - kPlotTop - size.y, 1.2f}, kSteel,
          kConcreteDark);
    for (float x : {-2.2f, -1.2f, 2.2f})
        b.Cylinder({x, kPlotTop, -2.6f}, 0.15f, 0.15f, 0.7f, 5, kYellow, kYellow);
    b.Box({-3.0f, kPlotTop, 2.4f}, {1.2f, 1.2f, 0.9f}, kGreenDark);
}

void CornerCafe(MeshBuilder& b, const Lot& lot) {
    Sidewalk(b, lot);
    Vector3 at{0.8f, kPlotTop, 1.2f}, size{5.4f, 3.4f, 4.6f};
    b.Box(at, size, kConcrete, kConcreteDark);
    b.Windows(at, size, 1, 2, 0.2f, 2.6f, 0.85f, 0.9f, kShopLight, kFront | kLeft);
    {
        // The frame holds for the shapes drawn while it lives. The braces end it after the awning;
        // otherwise the roof and everything after it would be tilted and shifted too.
        MeshBuilder::Frame f(b, at + Vector3{0, 2.7f, -size.z / 2 - 0.7f},
                             Quaternion::Euler(18, 0, 0));
        b.Box({0, 0, 0}, {5.4f, 0.1f, 1.5f}, kRed);
    }
    b.Box(at + Vector3{0, size.y, 0}, {5.6f, 0.3f, 4.8f}, kSteel, kConcreteDark);
    // The roof slab's 0.3 is taken off as well, since this box stands on the slab and must still
    // end at lot.h.
    b.Box(at + Vector3{-1.2f, size.y + 0.3f, 0.8f}, {1.6f, lot.h - kPlotTop - size.y - 0.3f, 1.4f},
          kSteel, kConcreteDark);
    // The test on x picks the colour: −2.8 gets the red umbrella, −0.6 the white one.
    for (float x : {-2.8f, -0.6f}) Umbrella(b, {x, kPlotTop, -2.9f}, x < -1 ? kRed : kWhite);
    b.Cylinder({-3.4f, kPlotTop, 1.0f}, 0.4f, 0.3f, 0.6f, 6, kConcreteDark, kGreen);
    b.Tree({3.3f, kPlotTop, -3.3f}, 3.2f, TreeKind::Round, kGreen, kTrunk);
}

void ApartmentHouse(MeshBuilder& b, const Lot& lot) {
    Sidewalk(b, lot);
    Vector3 at{0.2f, kPlotTop, 1.0f}, size{7.0f, 5.8f, 6.0f};
    // Four floors of 1.45 each. Windows and balconies share this value, which keeps the slabs in
    // step with the window rows.
    float floorH = size.y / 4;
    b.Box(at, size, kWhite, kConcreteDark);
    b.Windows(at, size, 4, 3, 0.3f, floorH, 0.5f, 0.55f, Paint(kGlassBlue), kFront | kLeft);
    b.Windows(at, size, 4, 2, 0.3f, floorH, 0.5f, 0.55f, Paint(kGlassBlue), kBack | kRight);
    // Balconies on every floor of the front, glass-fronted.
    for (int k = 1; k < 4; ++k)
        for (float x : {-1.8f, 1.8f}) {
            // Counting starts at 1, so slabs lie 1.45, 2.9 and 4.35 above the plot and the ground
            // floor has none. The extra 0.5 is half the slab's depth, which puts its back edge on
            // the wall.
            Vector3 p = at + Vector3{x, floorH * static_cast<float>(k), -size.z / 2 - 0.5f};
            b.Box(p, {2.2f, 0.15f, 1.0f}, kConcreteDark, kConcrete);
            // The glass rises from the slab's top at 0.15 to 0.75, along its outer edge.
            b.Face({p + Vector3{1.1f, 0.15f, -0.5f}, p + Vector3{1.1f, 0.75f, -0.5f},
                    p + Vector3{-1.1f, 0.75f, -0.5f}, p + Vector3{-1.1f, 0.15f, -0.5f}},
                   kGlassBlue);
        }
    // The rooftop garden.
    float roof = kPlotTop + size.y;
    // The planted slab is 0.35 thick, hence the roof + 0.35 in the garden pieces below.
    b.Box(at + Vector3{0, size.y, 0}, {7.2f, 0.35f, 6.2f}, kConcreteDark, kGreen);
    // This tree, not the masonry, brings the house up to lot.h: its height is whatever remains
    // above the slab. The second tree keeps a fixed 0.9.
    b.Tree({at.x - 2.0f, roof + 0.35f, at.z + 1.4f}, lot.h - roof - 0.35f, TreeKind::Round,
           kGreenDark, kTrunk);
    b.Tree({at.x + 1.6f, roof + 0.35f, at.z + 1.8f}, 0.9f, TreeKind::Round, kGreen, kTrunk);
    b.Box({at.x + 2.0f, roof + 0.35f, at.z - 1.4f}, {1.6f, 0.5f, 1.2f}, kSteel);
    b.Box({-3.8f, kPlotTop, -3.8f}, {1.6f, 0.6f, 1.0f}, kRed, kRed);
}

void OfficeBlock(MeshBuilder& b, const Lot& lot) {
    Sidewalk(b, lot);
    Vector3 at{0.4f, kPlotTop, 0.8f};
    // Height of the glass above the plot, measured with the base storey included. The 1.2 held
    // back is exactly the height of the rooftop unit, which therefore ends at lot.h.
    float body = lot.h - kPlotTop - 1.2f;
    // The block starts on the 1.0 base storey, so the same 1.0 comes off its height and its top
    // stays at body.
    GlassBlock(b, at + Vector3{0, 1.0f, 0}, {6.4f, body - 1.0f, 6.4f}, 1.0f, kGlassBlue,
               Paint(kConcrete));
    b.Box(at, {6.8f, 1.0f, 6.8f}, kConcreteDark, kConcrete);
    b.Opening(at, {6.8f, 1.0f, 6.8f}, kFront, 0, 4.0f, 0.9f, kShopLight);
    b.Opening(at, {6.8f, 1.0f, 6.8f}, kLeft, 0, 4.0f, 0.9f, kShopLight);
    b.Box(at + Vector3{0.6f, body, 0.8f}, {3.2f, 1.2f, 2.6f}, kSteel, kConcreteDark);
    // The glass front lies 3.2 from the centre and the sign is 0.1 deep, so a centre at 3.25 makes
    // it touch the wall.
    b.Box(at + Vector3{-1.6f, body - 1.6f, -3.25f}, {2.2f, 0.7f, 0.1f}, kNeonCyan);
    // The plaza: trees, benches and a fountain.
    for (Vector3 t : {Vector3{-4.0f, kPlotTop, -4.0f}, Vector3{4.0f, kPlotTop, -4.0f},
                      Vector3{-4.2f, kPlotTop, 3.8f}})
        b.Tree(t, 2.8f, TreeKind::Round, kGreen, kTrunk);
    b.Box({-4.2f, kPlotTop, 0.4f}, {1.2f, 0.5f, 3.4f}, kGreenDark, kGreen);
    // A basin is a short solid cylinder with concrete sides; the water is just the paint of its
    // top.
    b.Cylinder({0, kPlotTop, -4.2f}, 0.9f, 0.9f, 0.35f, 8, kConcrete, Paint(kWater, 0.3f));
    for (float x : {-1.8f, 1.8f}) b.Box({x, kPlotTop, -4.2f}, {1.2f, 0.4f, 0.4f}, kSteel);
    b.Box({4.2f, kPlotTop, 3.6f}, {1.4f, 0.9f, 1.0f}, kSteel, kConcreteDark);
}

void ApartmentComplex(MeshBuilder& b, const Lot& lot) {
    Plot(b, lot, kGreen, kPavementDark);
    Paint window(kGlassBlue);
    // Three matching white towers round a little park.
    struct T {
        Vector3 at;
        float h;
    } towers[3] = {{{-3.0f, kPlotTop, 2.6f}, lot.h - kPlotTop},
                   {{2.8f, kPlotTop, 2.8f}, lot.h - kPlotTop - 1.8f},
                   {{3.0f, kPlotTop, -2.8f}, lot.h - kPlotTop - 3.4f}};
    // Each h is the full height of a tower with its cap. Only the first reaches lot.h; the others
    // stop 1.8 and 3.4 lower.
    for (const T& t : towers) {
        Vector3 size{4.0f, t.h - 0.6f, 4.0f};
        // The count is rounded down and RenderBlock then stretches the floors to fit: a height of
        // 12.0 gives 6 floors of 2.0. Passing 0 columns asks for bands instead of panes.
        RenderBlock(b, t.at, size, static_cast<int>(size.y / 1.8f), 0, window);
        b.Box(t.at + Vector3{0, size.y, 0}, {4.2f, 0.6f, 4.2f}, kGlassBlue, kConcreteDark);
        // Starts at half height and is half as tall, so the strip marks the upper half of the
        // front and ends under the cap.
        b.Box(t.at + Vector3{0, size.y * 0.5f, -2.1f}, {0.5f, size.y * 0.5f, 0.1f}, kConcreteDark);
    }
    b.Box({-3.0f, kPlotTop, -3.4f}, {4.4f, 0.05f, 1.2f}, kPavement);
    b.Cylinder({-3.0f, kPlotTop, -1.4f}, 1.0f, 1.0f, 0.3f, 8, kConcrete, Paint(kWater, 0.2f));
    for (Vector3 p : {Vector3{-4.7f, kPlotTop, -1.2f}, Vector3{-0.8f, kPlotTop, -4.6f},
                      Vector3{-4.7f, kPlotTop, -4.6f}})
        b.Tree(p, 2.6f, TreeKind::Round, kGreenDark, kTrunk);
    for (float x : {-4.2f, -1.8f}) b.Box({x, kPlotTop, -2.6f}, {1.2f, 0.4f, 0.4f}, kSteel);
}

void ShoppingMall(MeshBuilder& b, const Lot& lot) {
    Sidewalk(b, lot);
    Vector3 at{0.6f, kPlotTop, 1.6f}, size{11.0f, 4.8f, 8.6f};
    b.Box(at, size, kConcrete, kConcreteDark);
    // Glowing shop windows go on the front and left walls; the other two get a high strip of dark
    // glass from 3.2 to 4.4, below the 4.8 roof.
    b.Windows(at, size, 1, 4, 0.3f, 2.6f, 0.8f, 0.9f, kShopLight, kFront | kLeft);
    b.Windows(at, size, 1, 6, 3.2f, 1.2f, 0.8f, 0.6f, Paint(kGlassDeep), kBack | kRight);
    // Glass atriums on the roof, the entrance canopy, signs along the front.
    b.Taper(at + Vector3{-1.6f, size.y, 0}, {4.2f, 4.2f}, {0.6f, 0.6f}, 2.6f, Paint(kMirror, 0.15f),
            kMirror);
    for (float x : {-3.6f, 4.0f}) b.Box(at + Vector3{x, size.y, -2.6f}, {1.2f, 0.8f, 1.0f}, kSteel);
    // Half of the canopy's 2.0 depth is added to the wall offset, so it starts at the wall and
    // reaches out over the entrance.
    b.Box(at + Vector3{0, 2.6f, -size.z / 2 - 1.0f}, {3.6f, 0.25f, 2.0f}, kSteel, kWhite);
    b.Box(at + Vector3{-3.4f, 3.3f, -size.z / 2 - 0.1f}, {3.0f, 0.9f, 0.2f}, kNeonPink);
    b.Box(at + Vector3{2.6f, 3.3f, -size.z / 2 - 0.1f}, {3.4f, 0.9f, 0.2f}, Paint(kYellow, 0.7f));
    b.Box(at + Vector3{-size.x / 2 - 0.1f, 3.3f, 0}, {0.2f, 0.9f, 3.0f}, kNeonCyan);
    // The glass landmark tower over the back corner, the tallest thing here, its crown
    // lettered in neon; a lower sign pylon by the road.
    Vector3 tower = at + Vector3{3.6f, 0, 2.4f};
    // The shaft gets the lot's height less the crown, so the neon crown finishes at lot.h.
    const float crown = 1.6f, th = lot.h - kPlotTop - crown;
    b.Box(tower, {2.8f, th, 2.8f}, kConcrete, kConcreteDark);
    // The lower part of the tower stands inside the mall's box, so the bands begin 0.5 above the
    // mall roof, at 5.3, and five of them share what is left. The shaft must be taller than that.
    b.Windows(tower, {2.8f, th, 2.8f}, 5, 1, size.y + 0.5f, (th - size.y - 0.5f) / 5, 0.9f, 0.6f,
              Paint(kGlassDeep), kFront | kLeft | kRight | kBack, WindowShape::Band);
    b.Box(tower + Vector3{0, th, 0}, {3.2f, crown, 3.2f}, kNeonPink, kSteel);
    Vector3 pylon{-4.8f, kPlotTop, -5.2f};
    // With the 3.0 sign on top, the pylon ends 4.0 below lot.h, which keeps it lower than the
    // tower at any height.
    const float post = lot.h - kPlotTop - 7.0f;
    b.Box(pylon, {0.6f, post, 0.6f}, kSteel);
    b.Box(pylon + Vector3{0, post, 0}, {2.2f, 3.0f, 0.5f}, kRed, kRed);
    b.Box(pylon + Vector3{0, post + 0.6f, -0.3f}, {1.6f, 1.8f, 0.08f}, Paint(kWhite, 0.7f));
    // The car park with its cars, trees along the road.
    for (int k = 0; k < 4; ++k)
        b.Box({-2.0f + 2.3f * static_cast<float>(k), kPlotTop, -4.6f}, {1.9f, 0.05f, 2.6f},
              kAsphalt);
    const Color cars[4] = {kRed, kGlassBlue, kWhite, kYellow};
    for (int k = 0; k < 4; ++k) {
        // The same formula as for the bays above, giving x = −2.0, 0.3, 2.6 and 4.9. Change both
        // together or the cars leave their bays.
        Vector3 c{-2.0f + 2.3f * static_cast<float>(k), kPlotTop, -4.6f};
        b.Box(c, {1.2f, 0.5f, 2.0f}, cars[k], cars[k]);
        b.Box(c + Vector3{0, 0.5f, 0.2f}, {1.0f, 0.4f, 1.1f}, kGlassDeep, cars[k]);
    }
    for (float z : {-1.6f, 2.0f, 5.0f})
        b.Tree({-5.2f, kPlotTop, z}, 2.6f, TreeKind::Round, kGreen, kTrunk);
    for (float x : {-1.0f, 2.6f, 5.2f})
        b.Tree({x, kPlotTop, 5.2f}, 2.2f, TreeKind::Round, kGreenDark, kTrunk);
}

// A dish on a stand, tilted up towards the sky.
void Dish(MeshBuilder& b, Vector3 base, float r, float yaw) {
    // All of the dish's measures except the stand's width and the small hub scale with r.
    b.Box(base, {0.3f, r * 0.9f, 0.3f}, kSteel);
    // The right-hand rotation acts first: the dish is tilted about its own x axis, then turned
    // about the vertical. In the other order, yaw would change how far it leans.
    MeshBuilder::Frame f(b, base + Vector3{0, r * 1.1f, 0},
                         Quaternion::Euler(0, yaw, 0) * Quaternion::Euler(-50, 0, 0));
    // The profile lists radius and height pairs, from a hub of 0.15 out to the rim at radius r, so
    // the bowl opens along the tilted y axis; the beam after it runs along that axis as the feed.
    b.Lathe({0, 0, 0}, {{0.15f, 0}, {r * 0.7f, r * 0.2f}, {r, r * 0.42f}}, 8, {kWhite}, false);
    b.Beam({0, 0, 0}, {0, r * 0.8f, 0}, 0.08f, kSteel);
}

// A lattice mast of three legs, its beacon at base.y + h.
void LatticeMast(MeshBuilder& b, Vector3 base, float h, float w, const Paint& glow) {
    // An odd number of levels makes both the lowest and the highest one red, since the colours
    // alternate.
    const int levels = 5;
    for (int k = 0; k < levels; ++k) {
        // The lattice fills 92 percent of h and the antenna the last 8. For h = 10 each level is
        // 1.84 high, the lattice ends at 9.2 and the antenna adds 0.8.
        float y0 = h * 0.92f * static_cast<float>(k) / levels,
              y1 = h * 0.92f * static_cast<float>(k + 1) / levels;
        // The legs draw in evenly with height, to 0.356 of w where the lattice ends. The upper
        // width of one level equals the lower width of the next, so the legs join up.
        float w0 = w * (1 - 0.7f * y0 / h), w1 = w * (1 - 0.7f * y1 / h);
        for (int c = 0; c < 3; ++c) {
            // Legs stand at 90, 210 and 330 degrees. The next leg's angle may reach 450, which is
            // 90 again, so the last side closes without a modulo.
            float a = (90.0f + 120.0f * static_cast<float>(c)) * kDeg,
                  a2 = (90.0f + 120.0f * static_cast<float>(c + 1)) * kDeg;
            b.Beam(base + Vector3{w0 * std::cos(a), y0, w0 * std::sin(a)},
                   base + Vector3{w1 * std::cos(a), y1, w1 * std::sin(a)}, 0.2f,
                   k % 2 ? Paint(kWhite) : Paint(kRed));
            // Braces run from one leg up to the next on alternate sides: two on even levels, one
            // on odd ones, which saves geometry while the mast still looks latticed.
            if ((k + c) % 2 == 0)
                b.Beam(base + Vector3{w0 * std::cos(a), y0, w0 * std::sin(a)},
                       base + Vector3{w1 * std::cos(a2), y1, w1 * std::sin(a2)}, 0.08f, kSteel);
        }
        b.Octa(base + Vector3{0, y1, 0}, {0.2f, 0.2f, 0.2f}, glow);
    }
    b.Antenna(base + Vector3{0, h * 0.92f, 0}, h * 0.08f, kSteel, kBeacon);
}

void BroadcastingCentre(MeshBuilder& b, const Lot& lot) {
    Sidewalk(b, lot);
    Vector3 at{-1.0f, kPlotTop, 1.4f}, size{8.6f, 5.2f, 7.0f};
    b.Box(at, size, kWhite, kConcreteDark);
    b.Windows(at, size, 2, 6, 0.6f, 2.3f, 0.7f, 0.5f, Paint(kGlassDeep), kAllSides,
              WindowShape::Band);
    b.Box(at + Vector3{-1.8f, 4.0f, -size.z / 2 - 0.08f}, {4.4f, 0.8f, 0.12f}, kNeonCyan);
    // The studio is placed in lot coordinates rather than relative to the hall, so moving the hall
    // means moving this too.
    Vector3 studio{-2.4f, kPlotTop + size.y, 2.2f};
    b.Box(studio, {4.0f, 2.2f, 3.4f}, kGlassBlue, kConcreteDark);
    float roof = kPlotTop + size.y;
    Dish(b, {at.x + 2.2f, roof, at.z - 1.8f}, 1.4f, 30);
    Dish(b, {at.x + 2.6f, roof, at.z + 1.6f}, 1.0f, 60);
    Dish(b, {-4.8f, kPlotTop, -4.6f}, 1.4f, 20);
    // The mast stands on the ground and takes the full height of the lot. The buildings stay at
    // fixed heights, so lot.h changes nothing but the mast.
    LatticeMast(b, {4.8f, kPlotTop, 3.6f}, lot.h - kPlotTop, 1.5f, kNeonCyan);
    b.Tree({4.6f, kPlotTop, -4.6f}, 3.0f, TreeKind::Round, kGreen, kTrunk);
    b.Box({1.4f, kPlotTop, -4.8f}, {2.0f, 1.0f, 1.2f}, kWhite, kRed);
}

void ConventionCentre(MeshBuilder& b, const Lot& lot) {
    Sidewalk(b, lot);
    // The hall: glass walls under a roof that rolls like a wave along its length.
    Vector3 at{-0.6f, kPlotTop, -0.4f};
    const int waves = 12;
    const float len = 12.6f, depth = 9.4f, wall = 4.4f;
    b.Box(at, {len, wall, depth}, Paint(kMirror, 0.1f), kConcreteDark);
    // Windows serves here for mullions: ten upright steel strips, each 0.08 of its column's width
    // and as high as the wall, over a box that is itself the glass.
    b.Windows(at, {len, wall, depth}, 1, 10, 0, wall, 0.08f, 1.0f, Paint(kSteel));
    for (int k = 0; k < waves; ++k) {
        // The roof is cut into 12 slices of 1.05, each with a straight sloping top; more slices
        // would give a smoother wave.
        float x0 = -len / 2 + len * static_cast<float>(k) / waves,
              x1 = -len / 2 + len * static_cast<float>(k + 1) / waves;
        // The lowest the sine can take this is −0.2, so the 0.3 added below keeps every slice at
        // least 0.1 thick. A stronger wave needs a larger margin. One slice's h1 is the next one's
        // h0, so there are no steps between them.
        float h0 = 1.4f + 1.6f * std::sin(static_cast<float>(k) * 0.6f),
              h1 = 1.4f + 1.6f * std::sin(static_cast<float>(k + 1) * 0.6f);
        MeshBuilder::Frame f(b, at + Vector3{0, wall, 0}, 0);
        b.Extrude({0, 0, 0}, {{x0, 0}, {x1, 0}, {x1, h1 + 0.3f}, {x0, h0 + 0.3f}}, depth + 1.0f,
                  kWhite, kWhite);
    }
    b.Box(at + Vector3{0, 0, -depth / 2 - 0.8f}, {6.0f, 0.3f, 1.6f}, kConcrete, kConcrete);
    b.Box(at + Vector3{-2.0f, 3.0f, -depth / 2 - 0.06f}, {4.0f, 0.7f, 0.1f}, kNeonPink);
    // The conference hotel tower at the back corner.
    Vector3 tower{5.0f, kPlotTop, 4.8f};
    // The 0.8 held back is the height of the steel box on top, which ends at lot.h.
    GlassBlock(b, tower, {3.6f, lot.h - kPlotTop - 0.8f, 3.6f}, 1.1f, kGlassDeep, Paint(kMirror));
    b.Box(tower + Vector3{0, lot.h - kPlotTop - 0.8f, 0}, {2.4f, 0.8f, 2.4f}, kSteel);
    for (int k = 0; k < 5; ++k)
        b.Flag({-5.6f + 1.4f * static_cast<float>(k), kPlotTop, -6.6f}, 3.6f, 0.45f, kSteel,
               k % 2 ? kRed : kGlassBlue);
    // The rearmost tree moves 1.2 towards the middle, to x = −4.8.
    for (float z : {-3.4f, 0.6f, 4.4f})
        b.Tree({-6.0f + (z > 4 ? 1.2f : 0.0f), kPlotTop, z}, 2.8f, TreeKind::Round, kGreen, kTrunk);
}

void GlassOfficeTower(MeshBuilder& b, const Lot& lot) {
    Sidewalk(b, lot);
    Paint bands = Glazing(lot, kMirrorDark);
    // A podium, then forty floors of mirrored glass, the crown and mast.
    Vector3 at{0.4f, kPlotTop, 0.8f};
    b.Box(at, {10.0f, 2.4f, 9.0f}, kConcrete, kConcreteDark);
    b.Opening(at, {10.0f, 2.4f, 9.0f}, kFront, 0, 6.0f, 2.0f, kShopLight);
    b.Windows(at, {10.0f, 2.4f, 9.0f}, 1, 1, 0.4f, 1.6f, 1.0f, 0.8f, kShopLight,
              kLeft | kRight | kBack, WindowShape::Band);
    // The 5.0 above the body is shared by the 1.8 crown and a 3.2 mast. Body is measured from the
    // plot, so the 2.4 podium has to come off wherever the shaft's own height is needed.
    float body = lot.h - kPlotTop - 5.0f;
    Vector3 shaft = at + Vector3{0, 2.4f, 0};
    b.Box(shaft, {6.4f, body - 2.4f, 6.4f}, kMirror, kMirror);
    // The floor count follows from the height, and the spacing below is then stretched to fit: a
    // shaft of 18.0 gives 32 floors of 0.5625, with no bare strip at the top. A shaft under 0.55
    // would give 0 floors and a division by zero.
    int floors = static_cast<int>((body - 2.4f) / 0.55f);
    b.Windows(shaft, {6.4f, body - 2.4f, 6.4f}, floors, 1, 0,
              (body - 2.4f) / static_cast<float>(floors), 1.0f, 0.35f, bands, kAllSides,
              WindowShape::Band);
    // Posts are centred on the shaft's corners, at half of 6.4, and cover the ends of the bands
    // there.
    for (float x : {-3.2f, 3.2f})
        for (float z : {-3.2f, 3.2f})
            b.Box(shaft + Vector3{x, 0, z}, {0.35f, body - 2.4f, 0.35f}, kSteel);
    // The crown: a lit ring, a stepped top, the mast with its beacon.
    b.Box(at + Vector3{0, body - 0.6f, 0}, {6.6f, 0.4f, 6.6f}, kNeonCyan);
    b.Taper(at + Vector3{0, body, 0}, {6.4f, 6.4f}, {4.0f, 4.0f}, 1.8f, kGlassDeep, kSteel);
    b.Antenna(at + Vector3{0, body + 1.8f, 0}, lot.h - kPlotTop - body - 1.8f, kSteel, kBeacon);
    // The plaza: trees, a fountain, flags at the entrance.
    for (Vector3 t : {Vector3{-4.2f, kPlotTop, -5.6f}, Vector3{4.8f, kPlotTop, -5.6f},
                      Vector3{-6.0f, kPlotTop, -2.0f}, Vector3{-6.0f, kPlotTop, 4.0f},
                      Vector3{6.0f, kPlotTop, 5.6f}})
        b.Tree(t, 2.8f, TreeKind::Round, kGreen, kTrunk);
    b.Cylinder({1.6f, kPlotTop, -5.6f}, 1.0f, 1.0f, 0.35f, 8, kConcrete, Paint(kWater, 0.3f));
    for (float x : {-1.6f, -0.6f, 0.4f})
        b.Flag({x, kPlotTop, -5.0f}, 3.2f, 0.4f, kSteel, x < -1 ? kRed : kGlassBlue);
}

void FiveStarHotel(MeshBuilder& b, const Lot& lot) {
    Sidewalk(b, lot);
    Paint bands = Glazing(lot, kGlassBlue);
    // A slim round-cornered tower, the sky lounge cantilevered at the top with its pool.
    Vector3 at{0.6f, kPlotTop, 1.2f};
    b.Box(at, {9.0f, 3.0f, 8.0f}, kWhite, kConcreteDark);
    b.Windows(at, {9.0f, 3.0f, 8.0f}, 1, 1, 0.3f, 2.4f, 1.0f, 0.8f, kShopLight, kFront | kLeft,
              WindowShape::Band);
    b.Box(at + Vector3{0, 2.8f, -4.6f}, {5.0f, 0.2f, 1.4f}, kSteel, kYellow);
    // Height of the lounge's floor above the plot. The 3.6 above it holds the 1.8 lounge and the
    // 1.8 rooftop unit.
    float lounge = lot.h - kPlotTop - 3.6f;
    Vector3 shaft = at + Vector3{0, 3.0f, 0};
    float sh = lounge - 3.0f;
    // The turn of 22.5 degrees is half of an octagon's 45-degree step. Shaft, bands and lounge
    // share it, so their faces stay parallel.
    b.Cylinder(shaft, 2.9f, 2.9f, sh, 8, kWhite, kWhite, 22.5f);
    int floors = static_cast<int>(sh / 0.9f);
    // A band ends 0.25 below the top of its 0.9 floor, so the last one cannot poke into the
    // lounge. The radius of 2.95 lifts the bands 0.05 off the shaft.
    for (int k = 0; k < floors; ++k)
        b.Cylinder(shaft + Vector3{0, 0.2f + 0.9f * static_cast<float>(k), 0}, 2.95f, 2.95f, 0.45f,
                   8, bands, bands, 22.5f);
    Vector3 top = at + Vector3{0, lounge, 0};
    // Radius 3.8 against the shaft's 2.9 makes the overhang. The glass glows faintly by day and
    // strongly on a lit lot.
    b.Cylinder(top, 3.8f, 3.8f, 1.8f, 8, Paint(kMirror, lot.lit ? 0.6f : 0.1f), kConcrete, 22.5f);
    b.Box(top + Vector3{0, 1.8f, 0}, {4.4f, 0.4f, 3.0f}, kWhite, Paint(kWater, 0.6f));
    // Here top.y already contains kPlotTop, so it is not subtracted again; the height comes to 1.8
    // and the unit ends at lot.h.
    b.Box(top + Vector3{0, 1.8f, 2.2f}, {2.2f, lot.h - top.y - 1.8f, 1.2f}, kSteel, kConcreteDark);
    b.Box(top + Vector3{-2.8f, 1.8f, -1.6f}, {0.8f, 0.9f, 0.8f}, kGreenDark, kGreen);
    for (float x : {-1.2f, 1.2f})
        b.Box(top + Vector3{x, 1.8f, -2.6f}, {0.8f, 0.8f, 0.6f}, kWhite, kRed);
    // Palms and a drive up to the entrance, the doorman's canopy.
    for (float x : {-5.2f, -2.6f, 3.6f, 6.0f})
        b.Tree({x, kPlotTop, -6.0f}, 3.4f, TreeKind::Palm, kGreen, kTrunk);
    b.Box({0.6f, kPlotTop, -6.2f}, {4.4f, 0.05f, 1.8f}, kAsphalt);
    b.Box({0.2f, kPlotTop, -6.2f}, {1.6f, 0.7f, 1.0f}, kSteel, kGlassDeep);
}

void DomeStadium(MeshBuilder& b, const Lot& lot) {
    Sidewalk(b, lot);
    Paint lit = lot.lit ? kLit : Paint(kGlassDeep);
    // The bowl and its white dome, ringed by ribs; a great leaning arch spans it from corner to
    // corner.
    b.Cylinder({0, kPlotTop, 0}, 6.8f, 6.6f, 4.4f, 16, kConcrete, kConcrete);
    for (int k = 0; k < 12; ++k) {
        float a = (15.0f + 30.0f * static_cast<float>(k)) * kDeg;
        // The yaw goes back to degrees and turns each panel's −z side away from the centre: an
        // angle of 90 would give −180, pointing −z towards +z. The box is shifted outwards by half
        // its depth, so it sits on the wall side of the frame.
        MeshBuilder::Frame f(b, {6.7f * std::cos(a), kPlotTop + 1.4f, 6.7f * std::sin(a)},
                             -a / kDeg - 90);
        b.Box({0, 0, -0.05f}, {1.4f, 1.4f, 0.1f}, lit);
    }
    b.Ring({0, kPlotTop + 4.0f, 0}, 6.85f, 6.6f, 0.4f, 16, kNeonCyan);
    b.Dome({0, kPlotTop + 4.4f, 0}, 6.6f, 5.6f, 16, 3, kWhite);
    for (int k = 0; k < 6; ++k) {
        float a = (60.0f * static_cast<float>(k)) * kDeg;
        Vector3 p0{6.7f * std::cos(a), kPlotTop + 4.4f, 6.7f * std::sin(a)};
        // The bend of the rib lies on the dome: at radius 4.6 a dome 6.6 wide and 5.6 high stands
        // about 4.0 above its rim at 4.4. The second beam ends at 10.0, the dome's peak.
        Vector3 p1{4.6f * std::cos(a), kPlotTop + 8.4f, 4.6f * std::sin(a)};
        b.Beam(p0, p1, 0.25f, kSteel);
        b.Beam(p1, {0, kPlotTop + 10.0f, 0}, 0.25f, kSteel);
    }
    const int segs = 14;
    const float span = 7.4f;
    Vector3 prev;
    for (int k = 0; k <= segs; ++k) {
        float t = static_cast<float>(k) / segs;
        float u = -span + 2 * span * t;
        // A parabola, 0 at both feet and 1 in the middle. It drives the height and the lean alike,
        // so the feet stay on the diagonal while the middle moves back.
        const float rise = 1 - u * u / (span * span);
        // The beams are 0.6 thick, so the centre line stops 0.3 short and the arch's upper edge
        // meets lot.h.
        float y = kPlotTop + (lot.h - kPlotTop - 0.3f) * rise;
        // The arch leans back over the dome, so that it crowns the stadium seen from the road.
        Vector3 p{u * 0.7071f + 1.7f * rise, y, -u * 0.7071f + 1.7f * rise};
        // The first point has no predecessor; prev holds a real position only from the second pass
        // on.
        if (k > 0) b.Beam(prev, p, 0.6f, kWhite);
        if (k > 0 && k % 2 == 0)
            b.Octa(p + Vector3{0, 0.4f, 0}, {0.2f, 0.2f, 0.2f}, Paint(kRed, lot.lit ? 1.0f : 0.4f));
        prev = p;
    }
    // Footings at the two ends of the arch, where u is ±span: about 5.23 along x and the opposite
    // along z.
    for (float s : {-1.0f, 1.0f})
        b.Box({s * span * 0.7071f, kPlotTop, -s * span * 0.7071f}, {1.2f, 1.0f, 1.2f}, kConcrete,
              kConcreteDark);
    for (float x : {-6.6f, 6.6f})
        b.Flag({x, kPlotTop, -6.6f}, 4.0f, 0.6f, kSteel, x < 0 ? kRed : kGlassBlue);
}

// An airliner parked nose to −z.
void Airliner(MeshBuilder& b, Vector3 at, float yaw, float s) {
    // Scales and turns the whole aircraft, so the measures below are those of a plane at scale 1.
    MeshBuilder::Frame f(b, at, yaw, {s, s, s});
    {
        // Cylinders are built upwards, so this inner frame lays the fuselage along z, centred from
        // −2.6 to 2.6. Its braces end it before the wings and fin, which need the upright axes.
        MeshBuilder::Frame g(b, {0, 0.6f, 0}, Quaternion::Euler(90, 0, 0));
        b.Cylinder({0, -2.6f, 0}, 0.45f, 0.35f, 5.2f, 6, kWhite, kWhite);
    }
    b.Cone({0, 0.6f, -2.6f}, 0.45f, 0.8f, 6, kWhite);
    b.Extrude({0, 0.5f, 0.2f}, {{-3.0f, 0}, {3.0f, 0}, {0.4f, 0.1f}, {-0.4f, 0.1f}}, 1.4f, kWhite,
              kSteel);
    b.Extrude({0, 0.9f, 2.4f}, {{-0.1f, 0}, {0.1f, 0}, {0.1f, 1.4f}, {-0.1f, 1.2f}}, 0.8f, kRed,
              kRed);
}

void InternationalAirport(MeshBuilder& b, const Lot& lot) {
    Plot(b, lot, kGreen, kPavementDark);
    // The runway along the front with its markings and lights.
    b.Box({0, kPlotTop, -5.6f}, {16.0f, 0.05f, 3.6f}, kAsphalt);
    // Nine dashes, 1.75 apart, run from −7 to 7. They start at the runway's top, 0.05 up, so that
    // they are not buried in the asphalt.
    for (int k = 0; k < 9; ++k)
        b.Box({-7.0f + 1.75f * static_cast<float>(k), kPlotTop + 0.05f, -5.6f},
              {0.9f, 0.02f, 0.25f}, kWhite);
    // Eight pairs, 2.0 apart, cover the same stretch. The runway reaches from z = −7.4 to −3.8, so
    // the lamps stand just outside its edges.
    for (int k = 0; k < 8; ++k)
        for (float z : {-7.5f, -3.7f})
            b.Box({-7.0f + 2.0f * static_cast<float>(k), kPlotTop + 0.05f, z}, {0.2f, 0.15f, 0.2f},
                  Paint(kYellow, lot.lit ? 1.0f : 0.5f));
    Airliner(b, {-3.4f, kPlotTop, -5.6f}, 90, 0.75f);
    Airliner(b, {4.4f, kPlotTop, -5.6f}, 90, 0.7f);
    // The terminal: a long glass hall under a curved roof, planes at its gates.
    Vector3 term{-1.0f, kPlotTop, 1.6f}, size{12.4f, 3.6f, 5.0f};
    b.Box(term, size, Paint(kMirror, lot.lit ? 0.5f : 0.1f), kConcrete);
    // Steel mullions again, drawn as narrow full-height windows over the glowing glass hall.
    b.Windows(term, size, 1, 10, 0, size.y, 0.08f, 1.0f, Paint(kSteel));
    {
        MeshBuilder::Frame f(b, term + Vector3{0, size.y, 0}, 0);
        std::vector<Vector2> arc;
        for (int k = 0; k <= 6; ++k) {
            float a = engine::Mathf::PI * static_cast<float>(k) / 6;
            // Half an ellipse, traced from left to right through seven points: (−6.8, 0), then (0,
            // 1.6) in the middle, and (6.8, 0) at the end. The 0.6 makes the roof overhang the
            // hall's ends.
            arc.push_back({-std::cos(a) * (size.x / 2 + 0.6f), std::sin(a) * 1.6f});
        }
        b.Extrude({0, 0, 0}, arc, size.z + 1.6f, kWhite, kWhite);
    }
    for (float x : {-5.0f, -1.0f, 3.0f}) {
        b.Box({x, kPlotTop + 1.4f, -1.6f}, {0.9f, 0.9f, 1.8f}, kConcrete, kSteel);
        // A yaw of 180 turns the nose from −z to the terminal. Bridge and plane share x, so each
        // plane stands at its own gate.
        Airliner(b, {x, kPlotTop, -2.4f - 1.4f}, 180, 0.6f);
    }
    // The hangar, the car park and the control tower with its lit cab.
    b.Box({-5.6f, kPlotTop, 6.0f}, {4.0f, 2.2f, 3.0f}, kConcrete, kSteel);
    {
        // Turned by 90 degrees so that the extrusion's 4.0 length runs along the hangar's width,
        // and the profile's ±1.5 spans its 3.0 depth.
        MeshBuilder::Frame f(b, {-5.6f, kPlotTop + 2.2f, 6.0f}, 90);
        b.Extrude({0, 0, 0}, {{-1.5f, 0}, {-1.0f, 0.8f}, {1.0f, 0.8f}, {1.5f, 0}}, 4.0f, kWhite,
                  kSteel);
    }
    b.Box({0.6f, kPlotTop, 6.2f}, {5.2f, 0.05f, 2.6f}, kAsphalt);
    const Color cars[4] = {kRed, kWhite, kGlassBlue, kYellow};
    for (int k = 0; k < 4; ++k)
        b.Box({-1.2f + 1.2f * static_cast<float>(k), kPlotTop, 6.2f}, {0.7f, 0.5f, 1.3f}, cars[k],
              kGlassDeep);
    Vector3 tower{5.6f, kPlotTop, 4.6f};
    // Above the shaft come the 1.2 flare, the 1.6 cab and an antenna, which gets the remaining 1.4
    // and ends at lot.h.
    float th = lot.h - kPlotTop - 4.2f;
    b.Cylinder(tower, 1.0f, 0.8f, th, 8, kConcrete, kConcrete);
    // Widens from 1.4 to 2.0, the radius at which the cab begins.
    b.Cylinder(tower + Vector3{0, th, 0}, 1.4f, 2.0f, 1.2f, 8, kConcrete, kConcrete);
    b.Cylinder(tower + Vector3{0, th + 1.2f, 0}, 2.0f, 1.8f, 1.6f, 8, Paint(kGlassDeep, 0.0f),
               kSteel);
    b.Windows(tower + Vector3{0, th + 1.2f, 0}, {3.0f, 1.6f, 3.0f}, 1, 1, 0.2f, 1.2f, 0.9f, 0.9f,
              Paint(kNeonCyan));
    b.Antenna(tower + Vector3{0, th + 2.8f, 0}, lot.h - kPlotTop - th - 2.8f, kSteel, kBeacon);
    for (float z : {-0.4f, 2.0f})
        b.Tree({6.8f, kPlotTop, z}, 2.4f, TreeKind::Round, kGreenDark, kTrunk);
}

// A tower of octagonal tiers stepping in, its spire's tip at base.y + h.
void SteppedTower(MeshBuilder& b, Vector3 base, float r, float h, int tiers, const Paint& bands,
                  float spire) {
    float body = h - spire;
    float tierH = body / static_cast<float>(tiers);
    float y = 0;
    for (int k = 0; k < tiers; ++k) {
        // Each tier loses 11 percent of the base radius: five tiers starting at 3.0 end at 1.68.
        // More than ten tiers would make the radius negative.
        float rr = r * (1.0f - 0.11f * static_cast<float>(k));
        b.Cylinder(base + Vector3{0, y, 0}, rr, rr * 0.97f, tierH, 8, kMirror, kSteel, 22.5f);
        int floors = static_cast<int>(tierH / 0.7f);
        // One band on every third floor, beginning with the second. A tier of 6.5 has 9 floors and
        // gets bands at 0.7, 2.8 and 4.9.
        for (int f = 1; f < floors; f += 3)
            b.Cylinder(base + Vector3{0, y + 0.7f * static_cast<float>(f), 0}, rr * 1.01f,
                       rr * 0.99f, 0.5f, 8, bands, bands, 22.5f);
        y += tierH;
    }
    b.Cylinder(base + Vector3{0, y, 0}, r * 0.3f, 0.05f, spire, 8, kSteel, kSteel, 22.5f);
}

void TwinSkyTowers(MeshBuilder& b, const Lot& lot) {
    Sidewalk(b, lot);
    Paint bands = Glazing(lot, kMirrorDark);
    b.Box({0, kPlotTop, 0.6f}, {15.0f, 2.4f, 9.0f}, kConcrete, kConcreteDark);
    b.Windows({0, kPlotTop, 0.6f}, {15.0f, 2.4f, 9.0f}, 1, 1, 0.3f, 1.8f, 1.0f, 0.8f, kShopLight,
              kFront | kLeft, WindowShape::Band);
    // The towers stand on the 2.4 podium, so it is taken off their height; the tips of their 7.0
    // spires then reach lot.h.
    for (float x : {-3.8f, 3.8f})
        SteppedTower(b, {x, kPlotTop + 2.4f, 0.6f}, 3.0f, lot.h - kPlotTop - 2.4f, 5, bands, 7.0f);
    // The sky bridge, two-decked, on its splayed legs.
    float bridge = kPlotTop + 2.4f + 14.0f;
    // The bridge hangs at a fixed height, whatever lot.h is. It ends at x = ±2.7, inside the
    // towers, so no gap shows; narrower towers or a higher bridge need that checked again.
    b.Box({0, bridge, 0.6f}, {5.4f, 1.4f, 1.6f}, kSteel, kSteel);
    b.Windows({0, bridge, 0.6f}, {5.4f, 1.4f, 1.6f}, 1, 1, 0.3f, 0.9f, 1.0f, 0.9f, Paint(kNeonCyan),
              kFront | kBack, WindowShape::Band);
    // The legs run down and outwards to ±2.4, which also lies within the towers, so they seem to
    // grow out of the walls.
    for (float s : {-1.0f, 1.0f})
        b.Beam({0, bridge, 0.6f}, {s * 2.4f, bridge - 6.0f, 0.6f}, 0.35f, kSteel);
    for (float x : {-6.6f, 6.6f})
        b.Tree({x, kPlotTop, -5.6f}, 3.2f, TreeKind::Round, kGreen, kTrunk);
}

void GroupHeadquarters(MeshBuilder& b, const Lot& lot) {
    Sidewalk(b, lot);
    Paint bands = Glazing(lot, kMirror);
    // Four towers of different heights round a great glass atrium.
    struct T {
        // Here h is a share of the lot's usable height, not a length; w is the side of the square
        // plan.
        float x, z, w, h;
    } towers[4] = {{4.4f, 4.4f, 5.0f, 1.0f},
                   {-4.4f, 4.4f, 4.6f, 0.78f},
                   {4.6f, -4.2f, 4.4f, 0.62f},
                   {-4.8f, -4.4f, 4.2f, 0.46f}};
    for (const T& t : towers) {
        float h = (lot.h - kPlotTop) * t.h;
        // The exact comparison works because 1.0f comes straight from the table. The tower with
        // that share gets the tapered crown and mast; a share of 0.99 would give it the plain box.
        float crown = t.h == 1.0f ? 4.0f : 0.8f;
        GlassBlock(b, {t.x, kPlotTop, t.z}, {t.w, h - crown, t.w}, 0.8f,
                   t.h > 0.7f ? kGlassDeep : kGlassBlue, bands);
        if (t.h == 1.0f) {
            // The taper leaves 1.6 of the crown for the antenna, so the tallest tower ends at
            // lot.h.
            b.Taper({t.x, kPlotTop + h - crown, t.z}, {t.w, t.w}, {1.4f, 1.4f}, crown - 1.6f,
                    kGlassDeep, kSteel);
            b.Antenna({t.x, kPlotTop + h - 1.6f, t.z}, 1.6f, kSteel, kBeacon);
        } else {
            b.Box({t.x, kPlotTop + h - crown, t.z}, {t.w * 0.7f, crown, t.w * 0.7f}, kSteel,
                  kConcreteDark);
        }
        b.Box({t.x, kPlotTop + h * 0.5f, t.z}, {t.w + 0.1f, 0.4f, t.w + 0.1f}, kNeonCyan);
    }
    b.Taper({0, kPlotTop, 0}, {6.4f, 6.4f}, {1.0f, 1.0f}, 9.0f,
            Paint(kMirror, lot.lit ? 0.5f : 0.15f), kWhite);
    for (int k = 0; k < 4; ++k) {
        MeshBuilder::Frame f(b, {0, kPlotTop, 0}, 90.0f * static_cast<float>(k) + 45);
        // One beam along each edge of the atrium: the corners lie about 4.5 from the centre at the
        // base and 0.7 at the top, hence the 45-degree offset. New atrium sizes need new end
        // points.
        b.Beam({0, 0, -4.5f}, {0, 9.0f, -0.7f}, 0.18f, kWhite);
    }
    b.Box({0, kPlotTop, -6.6f}, {3.0f, 0.3f, 2.4f}, kConcrete, Paint(kWater, 0.3f));
}

void SupertallTower(MeshBuilder& b, const Lot& lot) {
    Sidewalk(b, lot);
    Paint bands = Glazing(lot, kMirrorDark);
    // Three wings that step back as they rise round a central core, then the spire.
    float spire = 12.0f;
    float body = lot.h - kPlotTop - spire;
    const int steps = 6;
    for (int w = 0; w < 3; ++w) {
        // Wings at 30, 150 and 270 degrees. Each is built along its frame's −z, so one set of
        // measures serves all three.
        float yaw = 120.0f * static_cast<float>(w) + 30;
        MeshBuilder::Frame f(b, {0, kPlotTop, 0.4f}, yaw);
        for (int k = 0; k < steps; ++k) {
            float h = body * (1.0f - 0.14f * static_cast<float>(k)) - 2.0f;
            float len = 6.4f - 0.9f * static_cast<float>(k);
            if (len < 1.4f) break;
            // The inner end stays 0.6 from the axis for any len, well inside the core, so wing and
            // core join without a gap.
            b.Box({0, 0, -len / 2 - 0.6f}, {2.6f, h, len}, kMirror, kSteel);
            // Bands go on the two long sides, as the inner end is hidden in the core. The count is
            // cut to whole floors of 1.6.
            b.Windows({0, 0, -len / 2 - 0.6f}, {2.6f, h, len}, static_cast<int>(h / 1.6f), 1, 0.6f,
                      1.6f, 1.0f, 0.3f, bands, kLeft | kRight, WindowShape::Band);
            b.Box({0, h, -len - 0.2f}, {2.4f, 0.4f, 0.6f}, kNeonCyan);
        }
    }
    // The core narrows to 1.2, the radius the spire starts with, so the outline runs on unbroken
    // to lot.h.
    b.Cylinder({0, kPlotTop, 0.4f}, 1.8f, 1.2f, body, 6, kMirror, kSteel);
    b.Cylinder({0, kPlotTop + body, 0.4f}, 1.2f, 0.05f, spire, 6, kSteel, kSteel);
    b.Octa({0, kPlotTop + body + spire * 0.4f, 0.4f}, {0.5f, 0.5f, 0.5f}, kBeacon);
    b.Ring({0, kPlotTop, 0.4f}, 7.4f, 7.0f, 0.5f, 12, kConcrete);
    for (int k = 0; k < 6; ++k) {
        float a = (60.0f * static_cast<float>(k)) * kDeg;
        b.Tree({6.4f * std::cos(a), kPlotTop, 0.4f + 6.4f * std::sin(a)}, 2.6f, TreeKind::Palm,
               kGreen, kTrunk);
    }
    for (int k = 0; k < 6; ++k) {
        // Pools sit at 30, 90, 150 degrees and so on, midway between the palms at multiples of 60.
        float a = (30.0f + 60.0f * static_cast<float>(k)) * kDeg;
        b.Cylinder({6.2f * std::cos(a), kPlotTop, 0.4f + 6.2f * std::sin(a)}, 0.6f, 0.6f, 0.3f, 6,
                   kConcrete, Paint(kWater, 0.4f));
    }
}

void KilometreTower(MeshBuilder& b, const Lot& lot) {
    Plot(b, lot, kGreen, kPavementDark);
    Paint bands = Glazing(lot, kMirrorDark);
    // A tapering shaft in segments, each crowned by a sky park with trees, lights at every ring.
    b.Ring({0, kPlotTop, 0}, 7.8f, 6.4f, 0.4f, 16, kPavement);
    float spire = 10.0f;
    // The segments share this height equally; the spire takes the fixed 10.0 above them.
    float body = lot.h - kPlotTop - spire;
    const int segs = 6;
    float y = kPlotTop;
    for (int k = 0; k < segs; ++k) {
        // The radius falls evenly from 5.4 to 1.35 over the tower. One segment's r1 is the next
        // one's r0.
        float f0 = static_cast<float>(k) / segs, f1 = static_cast<float>(k + 1) / segs;
        float r0 = 5.4f * (1 - 0.75f * f0), r1 = 5.4f * (1 - 0.75f * f1);
        float h = body * (f1 - f0);
        // The top 0.8 of each segment is left to its sky park.
        b.Cylinder({0, y, 0}, r0, r1 * 1.05f, h - 0.8f, 12, kMirror, kSteel, 15);
        int floors = static_cast<int>((h - 0.8f) / 1.0f);
        for (int f = 0; f < floors; f += 2) {
            // Measured to the middle of the floor, as a share of the shaft's height: with 7
            // floors, floor 0 lies at 0.071 and floor 6 at 0.929.
            float t = (static_cast<float>(f) + 0.5f) / static_cast<float>(floors);
            // The radius is read off the taper at that height, and the 0.04 added below keeps the
            // band just outside the glass.
            float rr = r0 + (r1 * 1.05f - r0) * t;
            b.Cylinder({0, y + (h - 0.8f) * t, 0}, rr + 0.04f, rr + 0.02f, 0.35f, 12, bands, bands,
                       15);
        }
        // The sky park: a planted ring, its rim glowing.
        Vector3 park{0, y + h - 0.8f, 0};
        // The disc reaches 1.25 times r1, but the next shaft starts at r1 itself, which leaves a
        // walkable rim for the trees at 1.05.
        b.Cylinder(park, r1 * 1.25f, r1 * 1.25f, 0.8f, 12, Paint(kWhite, 0.3f), kGreen, 15);
        // Three trees, 120 degrees apart, turned by 30 for each segment so that those of
        // neighbouring parks do not stand in line.
        for (int t = 0; t < 3; ++t) {
            float a =
                (40.0f + 120.0f * static_cast<float>(t) + 30.0f * static_cast<float>(k)) * kDeg;
            b.Tree(park + Vector3{r1 * 1.05f * std::cos(a), 0.8f, r1 * 1.05f * std::sin(a)},
                   1.6f + 0.2f * static_cast<float>(k % 2), TreeKind::Round, kGreenDark, kTrunk);
        }
        // Moves past shaft and park together, so the next segment starts on the planted top.
        y += h;
    }
    // After the loop y has risen by the whole body, which puts the spire's tip at lot.h.
    b.Cylinder({0, y, 0}, 1.2f, 0.05f, spire, 8, kSteel, kSteel);
    b.Octa({0, y + spire * 0.5f, 0}, {0.5f, 0.5f, 0.5f}, kBeacon);
    b.Octa({0, y + spire * 0.85f, 0}, {0.3f, 0.3f, 0.3f}, Paint(kWhite, 1.0f));
}

}  // namespace

// Both lists have sixteen entries, and the numbers rise from 4 to 60 as the builders go from shop
// to tower. Add, remove or move an entry in both lists at once to keep them in step.
const Theme kSkylineCity = {
    {4.0f, 4.8f, 7.5f, 11.0f, 13.0f, 13.5f, 19.0f, 19.5f, 26.0f, 28.0f, 28.5f, 30.0f, 42.0f, 44.0f,
     54.0f, 60.0f},
    {ConvenienceStore, CornerCafe, ApartmentHouse, OfficeBlock, ApartmentComplex, ShoppingMall,
     BroadcastingCentre, ConventionCentre, GlassOfficeTower, FiveStarHotel, DomeStadium,
     InternationalAirport, TwinSkyTowers, GroupHeadquarters, SupertallTower, KilometreTower},
};

}  // namespace art
