// Castle Town: the medieval kingdom. Thatch and oak beams, grey stone, slate and red tiles,
// banners in red, blue and gold; from the abbey on, windows and torches are lit.
#include <cmath>

#include "art/Theme.h"

namespace art {

namespace {

// Paint can be made from a Color without a cast, so these plain colours are passed where a Paint
// is wanted and then have no glow.
const Color kThatch = Rgb(208, 172, 94);
const Color kThatchDark = Rgb(174, 140, 72);
const Color kOak = Rgb(96, 66, 42);
const Color kPlaster = Rgb(238, 228, 202);
const Color kStone = Rgb(160, 160, 154);
const Color kStoneLight = Rgb(192, 190, 180);
const Color kStoneDark = Rgb(120, 120, 116);
const Color kSlate = Rgb(84, 94, 116);
const Color kTile = Rgb(176, 84, 62);
const Color kRed = Rgb(198, 46, 46);
const Color kBlue = Rgb(46, 78, 168);
const Color kGold = Rgb(230, 184, 62);
const Color kGrass = Rgb(114, 148, 74);
const Color kGrassDark = Rgb(88, 122, 58);
const Color kCobble = Rgb(170, 166, 152);
const Color kWater = Rgb(82, 132, 172);
const Color kDark = Rgb(54, 48, 46);
const Color kSmoke = Rgb(214, 212, 208);
const Color kWhite = Rgb(244, 244, 240);
const Paint kLit(Rgb(255, 206, 112), 0.85f);
// Glows whatever lot.lit says, unlike the panes that go through Window.
const Paint kFire(Rgb(255, 150, 50), 1.0f);

// Degrees to radians; dividing by it turns an atan2 result back into the degrees that Frame takes.
constexpr float kDeg = engine::Mathf::Deg2Rad;

// Lays the plot, whose top is at kPlotTop. The builders put their parts on that level, so 0.3 of a
// building's height is already used up by the plot.
void Cobbles(MeshBuilder& b, const Lot& lot) { Plot(b, lot, kCobble, kStoneDark); }
void Meadow(MeshBuilder& b, const Lot& lot) { Plot(b, lot, kGrass, kGrassDark); }

// Gives the pane paint for builders whose lots can be lit. The smaller buildings pass kDark
// directly and so stay dark.
Paint Window(const Lot& lot) { return lot.lit ? kLit : Paint(kDark); }

// Battlements round the top of a box: merlons along each side.
void Battlements(MeshBuilder& b, Vector3 base, Vector2 size, float h, const Color& c, int perSide) {
    for (int side = 0; side < 4; ++side) {
        bool alongX = side % 2 == 0;
        float len = alongX ? size.x : size.y;
        // Merlons are 0.4 deep, so moving their centres in by 0.2 makes them flush with the outer
        // wall. The sides go front, right, back, left, and size.y is the depth along z.
        float off = (alongX ? size.y : size.x) / 2 - 0.2f;
        for (int k = 0; k < perSide; ++k) {
            // Each merlon sits in the middle of an equal slot and fills 0.55 of it. On a 6.0 side
            // with four, the slots are 1.5 long, the merlons 0.825, and the centres lie at -2.25,
            // -0.75, 0.75 and 2.25.
            float t = -len / 2 + len * (static_cast<float>(k) + 0.5f) / static_cast<float>(perSide);
            Vector3 at = alongX ? Vector3{t, 0, side == 0 ? -off : off}
                                : Vector3{side == 1 ? off : -off, 0, t};
            b.Box(base + at,
                  {alongX ? len / perSide * 0.55f : 0.4f, h, alongX ? 0.4f : len / perSide * 0.55f},
                  c);
        }
    }
}

// A round tower with a pointed roof; its top is base.y + h.
void RoundTower(MeshBuilder& b, Vector3 base, float r, float h, const Color& roof,
                const Paint& window, int sides = 8) {
    // The wall takes 0.62 of the height, the collar 0.5 and the cone the rest, so the tip lands on
    // h. At 9.6 that is 5.95, 0.5 and 3.15. Below a height of about 1.3 nothing would be left for
    // the cone.
    float wall = h * 0.62f;
    b.Cylinder(base, r, r * 0.94f, wall, sides, kStone, kStoneDark);
    b.Cylinder(base + Vector3{0, wall, 0}, r * 1.12f, r * 1.12f, 0.5f, sides, kStoneLight,
               kStoneDark);
    b.Cone(base + Vector3{0, wall + 0.5f, 0}, r * 1.2f, h - wall - 0.5f, sides, roof);
    b.Box(base + Vector3{0, wall * 0.6f, -r * 0.95f}, {r * 0.35f, r * 0.6f, 0.1f}, window);
}

// A square tower with battlements; its top is base.y + h.
void SquareTower(MeshBuilder& b, Vector3 base, float s, float h, const Paint& window) {
    // The box stops 0.6 short to make room for the 0.6 high merlons, which end at h.
    b.Box(base, {s, h - 0.6f, s}, kStone, kStoneDark);
    Battlements(b, base + Vector3{0, h - 0.6f, 0}, {s, s}, 0.6f, kStone, 2);
    b.Windows(base, {s, h - 0.6f, s}, 2, 1, h * 0.35f, h * 0.25f, 0.25f, 0.5f, window,
              kFront | kLeft);
}

// A timber-framed wall face: posts and rails laid on the front of a box.
void Timbers(MeshBuilder& b, Vector3 base, Vector3 size, int posts) {
    // The strips lie 0.03 in front of the wall and Opening's panes 0.04, so a door or window on
    // the same wall lies in front of the timbers.
    float z = -size.z / 2 - 0.03f;
    auto strip = [&](float x0, float y0, float x1, float y1) {
        b.Face({base + Vector3{x1, y0, z}, base + Vector3{x1, y1, z}, base + Vector3{x0, y1, z},
                base + Vector3{x0, y0, z}},
               kOak);
    };
    // Runs up to and including posts, so the number counts the bays: 3 gives four uprights, two of
    // them centred on the corners. It must not be 0, which would divide by zero.
    for (int k = 0; k <= posts; ++k) {
        float x = -size.x / 2 + size.x * static_cast<float>(k) / static_cast<float>(posts);
        strip(x - 0.1f, 0, x + 0.1f, size.y);
    }
    strip(-size.x / 2, size.y * 0.5f - 0.09f, size.x / 2, size.y * 0.5f + 0.09f);
    strip(-size.x / 2, size.y - 0.2f, size.x / 2, size.y);
}

void Banner(MeshBuilder& b, Vector3 base, float h, const Color& c) {
    b.Flag(base, h, 0.8f, kOak, c);
}

void ThatchedCottage(MeshBuilder& b, const Lot& lot) {
    Meadow(b, lot);
    Vector3 at{0.2f, kPlotTop, 0.6f}, size{4.4f, 1.7f, 3.2f};
    b.Box(at, size, kPlaster);
    Timbers(b, at, size, 3);
    b.Opening(at, size, kFront, -0.5f, 0.7f, 1.3f, kOak);
    b.Opening(at, size, kFront, 1.2f, 0.6f, 0.5f, kDark, WindowShape::Rect, 0.8f);
    // The roof starts 0.3 below the top of the walls. It is deeper than the house, and at the wall
    // line its slope has already climbed 0.7, so the wall's top edge stays covered.
    float eaves = kPlotTop + size.y - 0.3f;
    b.Gable({at.x, eaves, at.z}, 5.2f, 4.6f, lot.h - eaves, kThatch, kPlaster);
    // With the table's height of 4 the eaves are at 1.7 and the chimney runs from 2.9 to 3.6. It
    // starts inside the roof, comes out of the back slope at 3.4 and stays 0.4 below the ridge.
    b.Box({at.x + 1.4f, eaves + 1.2f, at.z + 0.6f}, {0.6f, lot.h - eaves - 1.6f, 0.6f}, kStone,
          kDark);
    b.Fence({-3.8f, kPlotTop, -3.6f}, {-3.8f, kPlotTop, 2.6f}, 3, 0.8f, kOak);
    b.Box({-2.6f, kPlotTop, -2.8f}, {1.4f, 0.3f, 1.0f}, kGrassDark, Rgb(150, 120, 70));
    b.Tree({3.2f, kPlotTop, -3.2f}, 2.4f, TreeKind::Round, kGrassDark, kOak);
}

void TimberFrameHouse(MeshBuilder& b, const Lot& lot) {
    Cobbles(b, lot);
    Vector3 at{0, kPlotTop, 0.8f}, ground{4.2f, 1.9f, 3.6f};
    b.Box(at, ground, kStoneLight);
    b.Opening(at, ground, kFront, -0.8f, 0.8f, 1.5f, kOak);
    b.Opening(at, ground, kFront, 0.9f, 0.9f, 0.7f, kDark, WindowShape::Rect, 0.8f);
    // The upper floor juts out over the street.
    Vector3 up{0, kPlotTop + ground.y, 0.5f}, upper{4.6f, 1.8f, 4.2f};
    // The front of this floor is at z -1.6 against -1.0 below, an overhang of 0.6, while both
    // backs are at 2.6. Moving either centre or depth alone would break that flush back wall.
    b.Box(up, upper, kPlaster);
    Timbers(b, up, upper, 4);
    // Slanting braces from the lower corners to the uprights one bay in. Their z of -2.13 is half
    // the floor's depth plus the same 0.03 that Timbers uses.
    b.Beam(up + Vector3{-2.3f, 0.1f, -2.13f}, up + Vector3{-1.15f, upper.y - 0.2f, -2.13f}, 0.14f,
           kOak);
    b.Beam(up + Vector3{2.3f, 0.1f, -2.13f}, up + Vector3{1.15f, upper.y - 0.2f, -2.13f}, 0.14f,
           kOak);
    b.Windows(up, upper, 1, 3, 0.6f, 0.9f, 0.35f, 0.8f, kDark, kLeft | kRight);
    b.Opening(up, upper, kFront, 0, 0.8f, 0.7f, kDark, WindowShape::Rect, 0.6f);
    // The eaves are 0.2 below the wall top and the gable takes what is left, so the ridge is at
    // lot.h. The chimney below is measured from the same two levels and ends 0.2 under the ridge.
    float eaves = up.y + upper.y - 0.2f;
    b.Gable({0, eaves, 0.5f}, 5.0f, 4.8f, lot.h - eaves, kTile, kPlaster);
    b.Box({1.4f, eaves + 0.6f, 1.8f}, {0.6f, lot.h - eaves - 0.8f, 0.6f}, kStone, kDark);
    b.Box({1.4f, kPlotTop, -3.2f}, {0.8f, 0.8f, 0.8f}, kOak);
    b.Box({-3.3f, kPlotTop, 2.6f}, {1.0f, 1.0f, 1.0f}, kOak, kThatchDark);
    b.Tree({-3.4f, kPlotTop, -3.4f}, 2.4f, TreeKind::Round, kGrassDark, kOak);
}

void BlacksmithsForge(MeshBuilder& b, const Lot& lot) {
    Cobbles(b, lot);
    Vector3 at{-0.6f, kPlotTop, 1.4f}, size{5.4f, 2.8f, 3.4f};
    b.Box(at, size, kStone, kStoneDark);
    b.Gable({at.x, kPlotTop + size.y - 0.2f, at.z}, 5.8f, 4.0f, 1.6f, kSlate, kStone);
    // Open-fronted smithy under a lean-to, the hearth glowing, an anvil before it.
    for (float x : {-3.0f, 1.8f}) b.Box({x, kPlotTop, -1.8f}, {0.25f, 2.2f, 0.25f}, kOak);
    {
        // The braces end the tilted frame right after the roof board. Without them the hearth, the
        // anvil and the chimney would be tilted and moved as well.
        MeshBuilder::Frame f(b, {-0.6f, kPlotTop + 2.3f, -0.5f}, Quaternion::Euler(-14, 0, 0));
        b.Box({0, 0, 0}, {5.6f, 0.18f, 3.0f}, kOak, kThatchDark);
    }
    b.Box({-1.8f, kPlotTop, -0.1f}, {1.6f, 1.0f, 1.2f}, kStoneDark, kStoneDark);
    // The embers glow by their own paint and do not wait for lot.lit.
    b.Box({-1.8f, kPlotTop + 1.0f, -0.2f}, {1.2f, 0.15f, 0.9f}, Paint(Rgb(255, 120, 40), 0.9f));
    b.Box({0.4f, kPlotTop, -0.8f}, {0.5f, 0.6f, 0.4f}, kDark);
    b.Box({0.4f, kPlotTop + 0.6f, -0.8f}, {1.0f, 0.3f, 0.45f}, kDark);
    float chimney = kPlotTop + 5.0f;
    b.Box({1.2f, kPlotTop, 2.2f}, {1.1f, chimney - kPlotTop, 1.1f}, kStoneDark, kDark);
    // The smoke fills the gap between the chimney, 5.3 high, and lot.h, so it is the last puff
    // that gives the model its height. lot.h must stay above the chimney top.
    b.Smoke({1.2f, chimney, 2.2f}, lot.h - chimney, 3, kSmoke);
    b.Cylinder({3.4f, kPlotTop, -2.8f}, 0.45f, 0.45f, 0.9f, 6, kOak, kWater);
    b.Box({3.6f, kPlotTop, 0.4f}, {1.0f, 0.7f, 2.2f}, kOak, kOak);
    b.Flag({-3.9f, kPlotTop, -3.6f}, 2.6f, 0.5f, kOak, kDark);
}

void Windmill(MeshBuilder& b, const Lot& lot) {
    Meadow(b, lot);
    Vector3 at{0.6f, kPlotTop, 1.2f};
    const float sail = 3.5f;
    // The sails stand as a cross turned 45 degrees; the top one's tip is the mill's top.
    float hubY = lot.h - (sail * 0.975f + 0.95f) * 0.7071f;
    // The tower is worked out downward from the hub: its wall ends 0.2 below the hub's height. A
    // longer sail therefore means a shorter tower, not a taller mill.
    float tower = hubY - kPlotTop - 0.2f;
    // Half a step of turn, 22.5 degrees for eight sides, puts a flat face to the front instead of
    // an edge. The door and the cap rely on the same turn.
    b.Cylinder(at, 1.9f, 1.35f, tower, 8, kStoneLight, kStone, 22.5f);
    b.Dome(at + Vector3{0, tower, 0}, 1.55f, 1.3f, 8, 2, kThatchDark, 22.5f);
    b.Box(at + Vector3{0, 0, -1.86f}, {0.8f, 1.5f, 0.1f}, kOak);
    b.Windows(at, {2.6f, tower, 2.6f}, 2, 1, 2.0f, 1.6f, 0.2f, 0.4f, kDark, kFront | kLeft);
    // The sails turn on a hub facing the front.
    Vector3 hub{at.x, hubY, at.z - 1.9f};
    b.Box(hub + Vector3{0, -0.3f, 0}, {0.6f, 0.6f, 0.8f}, kOak);
    for (int k = 0; k < 4; ++k) {
        // Each sail is built lying along +x from the hub and turned into place, the first by 45
        // degrees.
        MeshBuilder::Frame f(b, hub,
                             Quaternion::Euler(0, 0, 45.0f + 90.0f * static_cast<float>(k)));
        b.Box({sail / 2, -0.09f, -0.45f}, {sail, 0.18f, 0.18f}, kOak);
        // The far corner of this cloth is at 0.975 of the sail's length and 0.95 above the spar,
        // the two numbers used for hubY. Turned by 45 degrees it rises (3.41 + 0.95) * 0.7071 =
        // 3.08 above the hub. If the cloth changes, hubY must change with it.
        b.Box({sail * 0.6f, 0.1f, -0.5f}, {sail * 0.75f, 0.85f, 0.06f}, kPlaster);
    }
    b.Box({-3.0f, kPlotTop, -2.8f}, {1.6f, 0.9f, 1.2f}, kThatchDark, kThatch);
    b.Box({-3.6f, kPlotTop, -1.6f}, {0.9f, 0.6f, 0.7f}, kThatch);
    b.Fence({-4.8f, kPlotTop, -4.8f}, {4.8f, kPlotTop, -4.8f}, 5, 0.8f, kOak);
}

void CoachingInn(MeshBuilder& b, const Lot& lot) {
    Cobbles(b, lot);
    // Three wings round a yard: the front one open under an arch, a sign on its post.
    float ridge = lot.h - 1.4f;
    // A wing has its bottom centre, its full size and the direction of its ridge. These three
    // stand at the back, the left and the right.
    struct Wing {
        Vector3 at, size;
        bool alongX;
    } wings[3] = {{{0, kPlotTop, 3.6f}, {10.6f, 4.0f, 3.2f}, true},
                  {{-3.8f, kPlotTop, -0.9f}, {3.0f, 4.0f, 5.8f}, false},
                  {{3.8f, kPlotTop, -0.9f}, {3.0f, 4.0f, 5.8f}, false}};
    for (const Wing& w : wings) {
        // Lower and upper storey each take half the height, 2.0, which is also the row height
        // given to Windows, so that each storey gets one row.
        b.Box(w.at, {w.size.x, w.size.y * 0.5f, w.size.z}, kStoneLight);
        Vector3 up = w.at + Vector3{0, w.size.y * 0.5f, 0};
        b.Box(up, {w.size.x, w.size.y * 0.5f, w.size.z}, kPlaster);
        b.Windows(w.at, w.size, 2, w.alongX ? 5 : 3, 0.6f, 2.0f, 0.3f, 0.5f, kDark);
        // Gable runs its ridge along x, so the side wings need a quarter turn. The frame comes
        // after the walls because those are placed in plot coordinates.
        MeshBuilder::Frame f(b, up + Vector3{0, w.size.y * 0.5f - 0.2f, 0}, w.alongX ? 0 : 90);
        // In the turned frame the wing's z size is the length of the ridge, so the two dimensions
        // change places.
        float len = w.alongX ? w.size.x : w.size.z, depth = w.alongX ? w.size.z : w.size.x;
        // Measured from the frame's own height, which brings the three ridges to the same level,
        // 1.4 below lot.h.
        b.Gable({0, 0, 0}, len + 0.4f, depth + 0.6f, ridge - up.y - w.size.y * 0.5f + 0.2f, kTile,
                kPlaster);
    }
    // Both chimneys reach exactly lot.h: this one by 2.8 from 1.4 under the ridge, the next by a
    // height worked out from lot.h.
    b.Box({-2.0f, ridge - 1.4f, 3.6f}, {0.7f, 2.8f, 0.7f}, kStone, kDark);
    b.Box({2.6f, ridge - 1.0f, 3.6f}, {0.7f, lot.h - ridge + 1.0f, 0.7f}, kStone, kDark);
    b.Box({0, kPlotTop, -4.0f}, {5.0f, 1.0f, 0.4f}, kStone, kStoneLight);
    b.Box({-1.4f, kPlotTop, -4.8f}, {0.2f, 3.4f, 0.2f}, kOak);
    b.Beam({-1.4f, kPlotTop + 3.2f, -4.8f}, {-0.2f, kPlotTop + 3.2f, -4.8f}, 0.14f, kOak);
    b.Box({-0.5f, kPlotTop + 2.0f, -4.8f}, {0.9f, 1.0f, 0.1f}, kRed);
    b.Box({0.6f, kPlotTop, 0.2f}, {1.2f, 0.8f, 2.0f}, kOak, kThatchDark);
    b.Cylinder({-1.2f, kPlotTop, 0.6f}, 0.4f, 0.4f, 0.8f, 6, kOak, kOak);
}

void MarketHall(MeshBuilder& b, const Lot& lot) {
    Cobbles(b, lot);
    // An open stone arcade carrying a timber hall, under a tall hip roof with a bell turret.
    const float arcade = 3.2f;
    Vector3 at{0, kPlotTop, 0.4f};
    for (int k = 0; k < 3; ++k)
        b.Arch(at + Vector3{-3.0f + 3.0f * static_cast<float>(k), 0, -2.6f}, 2.2f, arcade, 0.8f,
               0.7f, kStone, 3);
    for (int k = 0; k < 3; ++k)
        b.Box(at + Vector3{-4.6f, 0, -0.6f + 2.0f * static_cast<float>(k)}, {0.8f, arcade, 0.8f},
              kStone, kStoneDark);
    // The back and the right side are closed by solid walls; the front stands on arches and the
    // left on separate piers.
    b.Box(at + Vector3{0, 0, 2.6f}, {9.8f, arcade, 0.8f}, kStone, kStoneDark);
    b.Box(at + Vector3{4.6f, 0, 0}, {0.8f, arcade, 6.0f}, kStone, kStoneDark);
    // The hall rests at arcade height, while the arches run on to 3.2 + 0.7 = 3.9. The extra part
    // disappears inside the hall, whose front lies further out than theirs.
    Vector3 hall = at + Vector3{0, arcade, 0}, size{10.2f, 2.6f, 6.4f};
    b.Box(hall, size, kPlaster);
    Timbers(b, hall, size, 6);
    b.Windows(hall, size, 1, 5, 0.7f, 1.4f, 0.3f, 0.7f, kDark, kFront | kLeft | kRight);
    float eaves = hall.y + size.y - 0.2f;
    float turret = 2.4f;
    // The hip roof takes what the turret leaves: with the table's height of 11 it goes from 5.9 to
    // 7.8, which is the level named top below. Both formulas subtract turret + 0.8 and must be
    // changed together.
    b.Taper({0, eaves, 0.4f}, {11.0f, 7.2f}, {4.2f, 0.4f}, lot.h - eaves - turret - 0.8f, kSlate,
            kSlate);
    float top = lot.h - turret - 0.8f;
    b.Box({0, top - 0.4f, 0.4f}, {1.2f, 1.4f, 1.2f}, kOak, kOak);
    b.Cylinder({0, top + 0.15f, 0.4f}, 0.3f, 0.25f, 0.5f, 6, kGold, kGold);
    // Starts where the turret box ends, at top - 0.4 + 1.4, and its height is the remainder up to
    // lot.h.
    b.Taper({0, top + 1.0f, 0.4f}, {1.6f, 1.6f}, {0, 0}, lot.h - top - 1.0f, kSlate, kSlate);
    // The town's clock tower rises through the roof at the back corner, capped as high as
    // the turret.
    Vector3 clock{3.6f, kPlotTop, 2.3f};
    // Leaves 1.6 for the pyramid on the shaft, so this tower ends at lot.h too.
    float shaft = lot.h - kPlotTop - 1.6f;
    b.Box(clock, {2.0f, shaft, 2.0f}, kStone, kStoneDark);
    // The gold faces are thin boxes centred on the wall plane, so half of their 0.1 thickness
    // stands out on the front and on the left.
    b.Box(clock + Vector3{0, shaft - 1.5f, -1.0f}, {1.2f, 1.2f, 0.1f}, kGold);
    b.Box(clock + Vector3{-1.0f, shaft - 1.5f, 0}, {0.1f, 1.2f, 1.2f}, kGold);
    b.Taper(clock + Vector3{0, shaft, 0}, {2.4f, 2.4f}, {0, 0}, 1.6f, kSlate, kGold);
    for (int k = 0; k < 3; ++k)
        b.Box({-2.6f + 2.6f * static_cast<float>(k), kPlotTop, -0.2f}, {1.2f, 0.8f, 0.8f},
              k == 1 ? kRed : kOak, kThatchDark);
}

void ParishChurch(MeshBuilder& b, const Lot& lot) {
    Meadow(b, lot);
    Vector3 nave{1.4f, kPlotTop, 1.0f}, nsize{7.0f, 3.6f, 4.2f};
    b.Box(nave, nsize, kStone, kStoneDark);
    b.Windows(nave, nsize, 1, 4, 1.0f, 2.2f, 0.3f, 0.8f, kDark, kFront | kBack,
              WindowShape::Arched);
    b.Gable(nave + Vector3{0, nsize.y - 0.2f, 0}, 7.4f, 5.0f, 2.6f, kSlate, kStone);
    // The tower at the west end: belfry with its bell, then the pointed spire.
    Vector3 tower{-3.2f, kPlotTop, 1.0f};
    float tw = 2.8f, th = 7.2f;
    b.Box(tower, {tw, th, tw}, kStoneLight, kStoneDark);
    b.Opening(tower, {tw, th, tw}, kFront, 0, 1.0f, 1.8f, kOak, WindowShape::Arched);
    b.Windows(tower, {tw, th, tw}, 1, 1, th - 2.2f, 1.8f, 0.45f, 0.9f, kDark, kAllSides,
              WindowShape::Arched);
    // The bell hangs 0.2 behind the tower's front but is 0.35 wide at the rim, so its front comes
    // out through the belfry pane.
    b.Lathe(tower + Vector3{0, th - 1.9f, -1.2f}, {{0.35f, 0}, {0.3f, 0.5f}, {0.12f, 0.8f}}, 6,
            {kGold}, true);
    b.Box(tower + Vector3{0, th, 0}, {tw + 0.3f, 0.3f, tw + 0.3f}, kStone, kStoneDark);
    // The plot, the tower and the 0.3 cornice are subtracted, so the spire's tip is at lot.h: 6.2
    // of spire at the table's height of 14.
    b.Cylinder(tower + Vector3{0, th + 0.3f, 0}, 1.6f, 0, lot.h - kPlotTop - th - 0.3f, 8, kSlate,
               kSlate, 22.5f);
    // The porch starts exactly at the nave's front wall, 2.1 from its centre line, and stands out
    // by 0.6.
    b.Box(nave + Vector3{0, 0, -2.4f}, {1.3f, 2.0f, 0.6f}, kStoneLight, kSlate);
    for (int k = 0; k < 5; ++k)
        b.Box({-4.6f + 1.1f * static_cast<float>(k), kPlotTop, -4.6f}, {0.5f, 0.7f, 0.2f},
              kStoneLight);
    b.Tree({4.8f, kPlotTop, -4.4f}, 4.2f, TreeKind::Conifer, kGrassDark, kOak);
    b.Tree({-5.0f, kPlotTop, 4.8f}, 3.6f, TreeKind::Conifer, kGrassDark, kOak);
    b.Fence({-5.8f, kPlotTop, -5.8f}, {5.8f, kPlotTop, -5.8f}, 8, 0.7f, kStoneDark);
    // Buttresses along the nave, a lychgate at the churchyard's entrance.
    for (int k = 0; k < 4; ++k)
        b.Taper({-1.6f + 2.0f * static_cast<float>(k), kPlotTop, 1.0f - 2.3f}, {0.5f, 0.8f},
                {0.3f, 0.4f}, 2.8f, kStone, kStoneLight);
    for (float x : {-1.2f, 0.2f}) b.Box({x, kPlotTop, -5.8f}, {0.25f, 1.6f, 0.25f}, kOak);
    b.Gable({-0.5f, kPlotTop + 1.6f, -5.8f}, 1.8f, 1.0f, 0.6f, kSlate, kOak);
}

void KnightsKeep(MeshBuilder& b, const Lot& lot) {
    Meadow(b, lot);
    // A curtain wall with a gate round a tall square keep; a corner turret and the banner.
    Vector3 keep{0.6f, kPlotTop, 1.2f};
    // kh is the height up to the merlon tops: the box stops 0.8 lower and Battlements fills the
    // rest. The 2.6 left over is for the banner.
    float ks = 6.0f, kh = lot.h - kPlotTop - 2.6f;
    b.Box(keep, {ks, kh - 0.8f, ks}, kStone, kStoneDark);
    Battlements(b, keep + Vector3{0, kh - 0.8f, 0}, {ks, ks}, 0.8f, kStone, 4);
    b.Windows(keep, {ks, kh, ks}, 3, 2, kh * 0.3f, kh * 0.2f, 0.18f, 0.45f, kDark,
              kFront | kLeft | kRight, WindowShape::Arched);
    b.Opening(keep, {ks, kh, ks}, kFront, 0, 1.3f, 2.2f, kOak, WindowShape::Arched);
    // The turret is centred on the keep's corner, so part of it stands free. It starts 2.6 below
    // the merlon tops and ends 1.8 above them, still under the banner's top.
    RoundTower(b, keep + Vector3{-ks / 2, kh - 2.6f, -ks / 2}, 0.9f, 4.4f, kSlate, Paint(kDark), 6);
    // The pole stands on the roof inside the merlons, 0.8 below their tops, and the 0.8 added to
    // its length makes up for that, so it ends at lot.h.
    Banner(b, keep + Vector3{1.4f, kh - 0.8f, 1.4f}, lot.h - kh - kPlotTop + 0.8f, kRed);
    for (int k = 0; k < 4; ++k) {
        // Each turn builds one wall as if it were the front one, and the frame swings it about the
        // centre of the plot.
        MeshBuilder::Frame f(b, {0, kPlotTop, 0}, 90.0f * static_cast<float>(k));
        if (k == 0) {
            // The front wall is in two lengths that stop at x = ±1.6, and the gate towers cover
            // those ends. Between the towers remains a passage 1.4 wide, the width of the path
            // laid below.
            b.Box({-3.9f, 0, -6.2f}, {4.6f, 2.2f, 0.6f}, kStoneLight, kStone);
            b.Box({3.9f, 0, -6.2f}, {4.6f, 2.2f, 0.6f}, kStoneLight, kStone);
            for (float x : {-1.2f, 1.2f})
                b.Box({x, 0, -6.2f}, {1.0f, 3.4f, 1.0f}, kStone, kStoneDark);
        } else {
            // At 13.0 long it reaches x = ±6.5, the outer face of the neighbouring walls, so the
            // corners are closed.
            b.Box({0, 0, -6.2f}, {13.0f, 2.2f, 0.6f}, kStoneLight, kStone);
        }
    }
    b.Box({0, kPlotTop, -5.0f}, {1.4f, 0.05f, 2.0f}, Rgb(140, 120, 90));
}

void GreatAbbey(MeshBuilder& b, const Lot& lot) {
    Meadow(b, lot);
    // From this building on the panes come from Window and light up with lot.lit.
    Paint window = Window(lot);
    // The church along the back, its crossing tower the tallest point.
    Vector3 nave{0, kPlotTop, 4.4f}, nsize{13.0f, 4.6f, 3.8f};
    b.Box(nave, nsize, kStoneLight, kStone);
    b.Windows(nave, nsize, 1, 6, 1.2f, 2.8f, 0.3f, 0.8f, window, kFront | kLeft,
              WindowShape::Arched);
    b.Gable(nave + Vector3{0, nsize.y - 0.2f, 0}, 13.4f, 4.6f, 2.4f, kSlate, kStoneLight);
    Vector3 tower{1.2f, kPlotTop, 4.4f};
    // Leaves 3.6 for the pyramid, which stands inside the merlons on the same roof level and
    // brings the tip to lot.h.
    float th = lot.h - kPlotTop - 3.6f;
    b.Box(tower, {3.0f, th, 3.0f}, kStoneLight, kStone);
    b.Windows(tower, {3.0f, th, 3.0f}, 1, 2, th - 2.6f, 2.0f, 0.4f, 0.8f, window, kAllSides,
              WindowShape::Arched);
    Battlements(b, tower + Vector3{0, th, 0}, {3.0f, 3.0f}, 0.5f, kStoneLight, 3);
    b.Taper(tower + Vector3{0, th, 0}, {2.4f, 2.4f}, {0, 0}, lot.h - kPlotTop - th, kSlate, kSlate);
    // Cloister walks round a garden square, the gardens and a wall round it all.
    Vector3 c{-1.6f, kPlotTop, -1.6f};
    for (int k = 0; k < 4; ++k) {
        // One walk is built on the front side of the garden and repeated by quarter turns about
        // its centre c.
        MeshBuilder::Frame f(b, c, 90.0f * static_cast<float>(k));
        b.Box({0, 0, -3.0f}, {6.4f, 1.8f, 1.2f}, kStone, kStone);
        b.Windows({0, 0, -3.0f}, {6.4f, 1.8f, 1.2f}, 1, 4, 0.1f, 1.4f, 0.6f, 0.9f, kDark, kFront,
                  WindowShape::Arched);
        // Nested in f, so the offset counts from the garden's centre and the tilted roof turns
        // along with its walk. It is declared after the walls because a part drawn later in this
        // scope would be tilted too.
        MeshBuilder::Frame g(b, {0, 1.8f, -3.0f}, Quaternion::Euler(-18, 0, 0));
        b.Box({0, 0, 0}, {6.8f, 0.18f, 1.6f}, kTile, kTile);
    }
    b.Box(c, {4.4f, 0.05f, 4.4f}, kGrassDark);
    b.Tree(c + Vector3{0, 0, 0}, 3.2f, TreeKind::Round, kGrass, kOak);
    for (int k = 0; k < 3; ++k)
        b.Box({4.8f, kPlotTop, -4.8f + 1.6f * static_cast<float>(k)}, {2.4f, 0.3f, 1.0f},
              kGrassDark, Rgb(130, 160, 70));
    b.Tree({5.6f, kPlotTop, 0.8f}, 3.6f, TreeKind::Round, kGrassDark, kOak);
    for (int k = 0; k < 2; ++k) {
        MeshBuilder::Frame f(b, {0, kPlotTop, 0}, 90.0f * static_cast<float>(k) + 180);
        b.Box({0, 0, 6.9f}, {14.0f, 1.2f, 0.4f}, kStoneDark, kStone);
    }
    b.Box({0, kPlotTop, -6.9f}, {14.0f, 1.2f, 0.4f}, kStoneDark, kStone);
}

void GothicCathedral(MeshBuilder& b, const Lot& lot) {
    Cobbles(b, lot);
    Paint window = Window(lot);
    Vector3 nave{0, kPlotTop, 2.2f}, nsize{7.0f, 8.0f, 10.0f};
    b.Box(nave, nsize, kStoneLight, kStone);
    b.Windows(nave, nsize, 1, 4, 2.0f, 5.0f, 0.4f, 0.9f, window, kLeft | kRight,
              WindowShape::Arched);
    // This roof has its ridge along x. The next one covers the same walls from a frame turned by
    // 90 degrees, so its ridge runs along z and the two cross.
    b.Gable({0, kPlotTop + nsize.y - 0.2f, 2.2f}, 7.4f, 10.4f, 4.8f, kSlate, kStone);
    {
        MeshBuilder::Frame f(b, {0, kPlotTop + nsize.y - 0.2f, 2.2f}, 90);
        b.Gable({0, 0, 0}, 10.4f, 7.4f, 4.6f, kSlate, kStoneLight);
    }
    // A slender spirelet over the crossing, a round apse at the east end.
    b.Cylinder({0, kPlotTop + nsize.y + 3.6f, 3.4f}, 0.7f, 0, 5.4f, 6, kSlate, kSlate);
    b.Cylinder({0, kPlotTop, 5.6f}, 1.8f, 1.8f, 6.0f, 8, kStoneLight, kStone, 22.5f);
    b.Cone({0, kPlotTop + 6.0f, 5.6f}, 1.95f, 2.4f, 8, kSlate, 22.5f);
    // Flying buttresses in rows down both sides, pinnacles on their piers.
    for (int k = 0; k < 4; ++k) {
        // Four bays 2.5 apart, at z -1.6, 0.9, 3.4 and 5.9, within the length of the nave.
        float z = -1.6f + 2.5f * static_cast<float>(k);
        // The sign mirrors the positions from one side to the other, without a mirrored frame.
        for (float s : {-1.0f, 1.0f}) {
            b.Box({s * 5.6f, kPlotTop, z}, {0.8f, 5.4f, 0.8f}, kStone, kStoneLight);
            // With four sides, a turn of 45 degrees sets the flats parallel to the pier's faces.
            b.Cone({s * 5.6f, kPlotTop + 5.4f, z}, 0.45f, 1.2f, 4, kStoneLight, 45);
            // Slopes from the pier at 4.8 up to x = ±3.5, the plane of the nave wall, at 7.4,
            // which is below the wall's top at 8.0. The end of the strut follows half of nsize.x
            // by hand.
            b.Beam({s * 5.6f, kPlotTop + 4.8f, z}, {s * 3.5f, kPlotTop + 7.4f, z}, 0.4f, kStone);
        }
    }
    // The west front: twin towers and spires, the rose window between them.
    float tower = 12.4f;
    for (float x : {-2.6f, 2.6f}) {
        Vector3 at{x, kPlotTop, -3.6f};
        b.Box(at, {2.6f, tower, 2.6f}, kStoneLight, kStone);
        b.Windows(at, {2.6f, tower, 2.6f}, 2, 1, 4.0f, 4.0f, 0.4f, 0.8f, window,
                  kFront | kLeft | kRight, WindowShape::Arched);
        // The spires take the height above the fixed 12.4 towers, 10.3 at the table's height of
        // 23. lot.h has to stay above kPlotTop + tower.
        b.Cylinder(at + Vector3{0, tower, 0}, 1.5f, 0, lot.h - kPlotTop - tower, 8, kStone, kStone,
                   22.5f);
        for (float dx : {-1.1f, 1.1f})
            for (float dz : {-1.1f, 1.1f})
                b.Cone(at + Vector3{dx, tower, dz}, 0.3f, 1.6f, 4, kStoneLight, 45);
    }
    // Just wide enough to fill the gap between the towers, whose inner faces are at x = ±1.3, and
    // set back 0.1 from their fronts.
    Vector3 front{0, kPlotTop, -3.6f}, fsize{2.6f, 9.0f, 2.4f};
    b.Box(front, fsize, kStoneLight, kStone);
    b.Gable(front + Vector3{0, fsize.y, 0}, 2.6f, 2.4f, 1.6f, kStone, kStoneLight);
    b.Opening(front, fsize, kFront, 0, 1.6f, 3.4f, kOak, WindowShape::Arched);
    for (float x : {-2.6f, 2.6f})
        b.Opening({x, kPlotTop, -3.6f}, {2.6f, 9.0f, 2.6f}, kFront, 0, 1.0f, 2.4f, kOak,
                  WindowShape::Arched);
    {
        // Laying the axis of the cylinder along z makes its cap the round window. Inside the frame
        // y points out of the wall, so the tracery ring starts at 0.1, the thickness of the disc.
        MeshBuilder::Frame f(b, {0, kPlotTop + 6.2f, -4.85f}, Quaternion::Euler(-90, 0, 0));
        b.Cylinder({0, 0, 0}, 1.05f, 1.05f, 0.1f, 12, kStone,
                   Paint(Rgb(120, 90, 200), lot.lit ? 0.8f : 0.2f));
        b.Ring({0, 0.1f, 0}, 0.6f, 0.45f, 0.06f, 8, kStoneLight);
    }
    for (float x : {-5.8f, 5.8f})
        b.Tree({x, kPlotTop, -5.8f}, 3.0f, TreeKind::Round, kGrassDark, kOak);
}

void WalledCitadel(MeshBuilder& b, const Lot& lot) {
    Meadow(b, lot);
    Paint window = Window(lot);
    // The ring wall and its round towers, a gatehouse at the front.
    const int towers = 6;
    // A twelve-sided wall with open middle. The towers' centres at 6.4 lie between its inner and
    // outer radius, so they straddle the wall.
    b.Ring({0, kPlotTop, 0}, 7.0f, 6.3f, 3.4f, 12, kStone);
    for (int k = 0; k < towers; ++k) {
        float a = (30.0f + 60.0f * static_cast<float>(k)) * kDeg;
        RoundTower(b, {6.4f * std::cos(a), kPlotTop, 6.4f * std::sin(a)}, 1.1f, 7.0f, kSlate,
                   window, 6);
    }
    for (float x : {-1.4f, 1.4f}) RoundTower(b, {x, kPlotTop, -6.5f}, 1.0f, 8.0f, kTile, window, 6);
    b.Box({0, kPlotTop + 2.6f, -6.5f}, {2.4f, 2.6f, 1.6f}, kStone, kStoneDark);
    // The town: roofs crowding round the church, whose spire rises above all.
    ArtRandom& rnd = b.Random();
    const Vector3 houses[] = {
        {-3.6f, 0, -2.8f}, {-1.2f, 0, -3.6f}, {2.0f, 0, -3.4f}, {4.0f, 0, -1.2f}, {-4.4f, 0, 0.4f},
        {-3.4f, 0, 3.0f},  {-0.8f, 0, 4.4f},  {2.4f, 0, 3.6f},  {4.2f, 0, 1.8f},  {1.2f, 0, -1.2f}};
    for (const Vector3& h : houses) {
        // Width, depth and height are drawn in this order and the wall colour after them, four
        // numbers per house. An extra draw here would change the houses that follow.
        float w = rnd.Range(1.6f, 2.2f), d = rnd.Range(1.5f, 1.9f), hh = rnd.Range(1.6f, 2.6f);
        Vector3 at = h + Vector3{0, kPlotTop, 0};
        b.Box(at, {w, hh, d}, rnd.Value() < 0.5f ? kPlaster : kStoneLight);
        // The pane starts at 0.45 of the wall's height and is 0.6 high, so it fits even the lowest
        // house: from 0.72 to 1.32 in a wall of 1.6.
        b.Opening(at, {w, hh, d}, kFront, 0, 0.4f, 0.6f, window, WindowShape::Rect, hh * 0.45f);
        b.Gable(at + Vector3{0, hh - 0.1f, 0}, w + 0.2f, d + 0.3f, 1.1f, kTile, kPlaster);
    }
    Vector3 church{-0.6f, kPlotTop, 1.2f};
    b.Box(church, {2.2f, 6.0f, 2.2f}, kStoneLight, kStone);
    b.Windows(church, {2.2f, 6.0f, 2.2f}, 1, 1, 4.0f, 1.4f, 0.5f, 0.8f, window, kAllSides,
              WindowShape::Arched);
    // The spire takes the height above the 6.0 tower up to lot.h, so a change in the building's
    // height goes entirely into the spire.
    b.Cylinder(church + Vector3{0, 6.0f, 0}, 1.3f, 0, lot.h - kPlotTop - 6.0f, 8, kSlate, kSlate,
               22.5f);
    b.Box(church + Vector3{2.2f, 0, 0}, {3.0f, 3.0f, 2.0f}, kStoneLight, kStone);
    b.Gable(church + Vector3{2.2f, 2.9f, 0}, 3.2f, 2.4f, 1.4f, kSlate, kStoneLight);
}

void KingsCastle(MeshBuilder& b, const Lot& lot) {
    Plot(b, lot, Paint(kWater, 0.1f), kStoneDark);
    Paint window = Window(lot);
    // The castle stands on its island inside the moat, a drawbridge at the front.
    b.Box({0, kPlotTop, 0.4f}, {13.4f, 0.6f, 13.0f}, kGrassDark, kGrass);
    // The ground level of the island. What stands in the castle counts from here, so heights
    // derived from lot.h must subtract y, not kPlotTop.
    float y = kPlotTop + 0.6f;
    b.Box({0, kPlotTop, -6.6f}, {2.0f, 0.7f, 1.8f}, kOak, Rgb(130, 96, 60));
    for (int k = 0; k < 4; ++k) {
        // Each turn adds one wall and the tower at its left end. Four turns then give four corners
        // with one tower each, and the wall ends at x = ±5.0 vanish in towers of radius 1.4.
        MeshBuilder::Frame f(b, {0, y, 0.4f}, 90.0f * static_cast<float>(k));
        b.Box({0, 0, -5.6f}, {10.0f, 4.2f, 0.8f}, kStone, kStoneDark);
        Battlements(b, {0, 4.2f, -5.6f}, {10.0f, 0.8f}, 0.5f, kStone, 3);
        RoundTower(b, {-5.6f, 0, -5.6f}, 1.4f, 9.6f, kBlue, window, 6);
    }
    // Gatehouse, great hall and the keep with its turrets and banners.
    for (float x : {-1.5f, 1.5f}) SquareTower(b, {x, y, -5.8f}, 1.8f, 6.6f, window);
    b.Box({0, y + 4.0f, -5.8f}, {1.4f, 1.6f, 1.4f}, kStone, kStoneDark);
    Vector3 hall{-1.8f, y, 0.8f}, hsize{5.0f, 4.6f, 7.0f};
    b.Box(hall, hsize, kStoneLight, kStone);
    b.Windows(hall, hsize, 1, 4, 2.0f, 2.0f, 0.35f, 0.8f, window, kLeft | kRight,
              WindowShape::Arched);
    {
        MeshBuilder::Frame f(b, hall + Vector3{0, hsize.y - 0.2f, 0}, 90);
        b.Gable({0, 0, 0}, 7.4f, 5.4f, 2.8f, kSlate, kStoneLight);
    }
    Vector3 keep{2.4f, y, 2.2f};
    // The 5.6 above the keep is 2.2 up to the foot of the banner plus a pole of 3.4. At the
    // table's height of 29 the keep itself is 22.5 high.
    float kh = lot.h - y - 5.6f;
    b.Box(keep, {4.0f, kh, 4.0f}, kStoneLight, kStone);
    b.Windows(keep, {4.0f, kh, 4.0f}, 3, 2, kh * 0.25f, kh * 0.22f, 0.25f, 0.55f, window,
              kAllSides);
    Battlements(b, keep + Vector3{0, kh, 0}, {4.0f, 4.0f}, 0.6f, kStoneLight, 2);
    for (float dx : {-1.6f, 1.6f})
        for (float dz : {-1.6f, 1.6f}) {
            // The turrets start 1.8 below the roof and hang over the corners: centre at 1.6 plus
            // radius 0.65 goes beyond the wall at 2.0.
            b.Cylinder(keep + Vector3{dx, kh - 1.8f, dz}, 0.65f, 0.65f, 2.6f, 6, kStoneLight,
                       kStone);
            b.Cone(keep + Vector3{dx, kh + 0.8f, dz}, 0.8f, 1.6f, 6, kBlue);
        }
    b.Cone(keep + Vector3{0, kh, 0}, 1.4f, 2.6f, 8, kBlue);
    // The foot of the pole is 0.4 below the tip of the cone, so no gap shows between them, and its
    // length is what is left to lot.h.
    Banner(b, keep + Vector3{0, kh + 2.2f, 0}, lot.h - (y + kh + 2.2f), kGold);
    // These stand on the axes of the two front towers. They start inside the cones, at 7.6 of the
    // towers' 9.6, and rise 1.0 above the tips.
    for (float x : {-5.6f, 5.6f}) Banner(b, {x, y + 7.6f, -5.2f}, 3.0f, kRed);
}

void MountainFortress(MeshBuilder& b, const Lot& lot) {
    Plot(b, lot, kGrassDark, kStoneDark);
    Paint window = Window(lot);
    const Color rock = Rgb(134, 130, 122), rockLight = Rgb(160, 156, 146);
    // The rocky peak.
    float peak = lot.h - 9.0f;
    Vector3 c{0.4f, kPlotTop, 0.6f};
    // Five bands with five paints, the last of which also covers the summit. The jitter takes 60
    // random numbers, ten for each of the six rings, before the boulder below draws its own.
    b.Lathe(c,
            {{7.0f, 0},
             {6.4f, peak * 0.2f},
             {5.0f, peak * 0.45f},
             {3.6f, peak * 0.7f},
             {2.6f, peak * 0.9f},
             {2.2f, peak}},
            10, {rock, rockLight, rock, rockLight, rock}, true, 0, 0.08f);
    // Walls ring it at three heights, each with towers; the keep sits on the summit.
    struct Ring {
        // Height above the plot and radius of one circuit. The upper two repeat heights from the
        // rock's profile, 0.45 and 0.7 of peak, with radii 0.2 larger than the rock there, so they
        // have to follow it when it changes.
        float y, r;
        int towers;
    } rings[3] = {{0, 6.6f, 3}, {peak * 0.45f, 5.2f, 3}, {peak * 0.7f, 3.8f, 2}};
    for (int i = 0; i < 3; ++i) {
        const Ring& rg = rings[i];
        float y = kPlotTop + rg.y;
        const int segs = 8;
        for (int k = 0; k < segs; ++k) {
            // Leaves out the arc from 225 to 315 degrees. Here z grows with the sine, so 270
            // degrees is the front, and the lowest circuit is open there.
            if (i == 0 && (k == 5 || k == 6)) continue;
            float a0 = (360.0f / segs * static_cast<float>(k)) * kDeg,
                  a1 = (360.0f / segs * static_cast<float>(k + 1)) * kDeg;
            Vector3 p0{c.x + rg.r * std::cos(a0), y, c.z + rg.r * std::sin(a0)};
            Vector3 p1{c.x + rg.r * std::cos(a1), y, c.z + rg.r * std::sin(a1)};
            Vector3 mid = (p0 + p1) * 0.5f;
            // Lays the box's x axis along the line from p0 to p1. A positive yaw swings +x towards
            // -z, hence the minus sign.
            MeshBuilder::Frame f(b, mid, -std::atan2(p1.z - p0.z, p1.x - p0.x) / kDeg);
            // The extra 0.4 makes neighbouring lengths overlap, which closes the wedge that would
            // otherwise open at each bend.
            b.Box({0, 0, 0}, {(p1 - p0).magnitude() + 0.4f, 2.6f, 0.7f}, kStone, kStoneLight);
        }
        for (int k = 0; k < rg.towers; ++k) {
            // The towers of a circuit are evenly spaced. The first one is at 250 degrees at the
            // bottom, then 280 and 310, so the start moves round with each level.
            float a = (250.0f + 360.0f / static_cast<float>(rg.towers) * static_cast<float>(k) +
                       30.0f * static_cast<float>(i)) *
                      kDeg;
            SquareTower(b, {c.x + rg.r * std::cos(a), y, c.z + rg.r * std::sin(a)}, 1.6f, 4.2f,
                        window);
        }
    }
    // Sunk 0.2 into the summit so that no gap shows under the walls.
    Vector3 keep{c.x, kPlotTop + peak - 0.2f, c.z};
    b.Box(keep, {3.2f, 5.2f, 3.2f}, kStoneLight, kStone);
    b.Windows(keep, {3.2f, 5.2f, 3.2f}, 2, 2, 1.2f, 1.8f, 0.3f, 0.6f, window, kAllSides,
              WindowShape::Arched);
    b.Cone(keep + Vector3{0, 5.2f, 0}, 2.2f, 2.6f, 8, kSlate);
    // The foot is 0.2 below the tip of the cone, at 5.2 + 2.6 = 7.8. With the table's height of 35
    // a pole of 1.5 remains.
    Banner(b, keep + Vector3{0, 7.4f, 0}, lot.h - keep.y - 7.4f, kRed);
    b.Lathe({-5.4f, kPlotTop, -5.6f}, {{1.6f, 0}, {1.1f, 1.6f}, {0, 2.8f}}, 6, {rock}, false, 0,
            0.12f);
    b.Tree({5.6f, kPlotTop, -5.6f}, 3.6f, TreeKind::Conifer, kGrassDark, kOak);
    b.Tree({-6.0f, kPlotTop, 5.4f}, 4.0f, TreeKind::Conifer, kGrassDark, kOak);
    b.Tree({6.0f, kPlotTop, 6.0f}, 3.2f, TreeKind::Conifer, kGrassDark, kOak);
}

void PalaceOfAHundredTowers(MeshBuilder& b, const Lot& lot) {
    Cobbles(b, lot);
    Paint window = Window(lot);
    // A palace block, and on and round it a crowd of slender gold-roofed towers.
    b.Box({0, kPlotTop, 0.4f}, {13.0f, 4.4f, 12.0f}, kPlaster, kStoneLight);
    b.Windows({0, kPlotTop, 0.4f}, {13.0f, 4.4f, 12.0f}, 2, 7, 0.7f, 1.8f, 0.3f, 0.6f, window,
              kAllSides, WindowShape::Arched);
    b.Opening({0, kPlotTop, 0.4f}, {13.0f, 4.4f, 12.0f}, kFront, 0, 2.0f, 3.0f, kOak,
              WindowShape::Arched);
    // The towers start at this level, on the roof of the block, and their heights count from here.
    float roof = kPlotTop + 4.4f;
    ArtRandom& rnd = b.Random();
    struct Spot {
        // Position, and height as a share of the space between the roof and lot.h. The first spot
        // has 1.0 and so gives the model its full height.
        float x, z, h;
    };
    const Spot spots[] = {
        {0.4f, 1.0f, 1.0f},    {-2.8f, -1.6f, 0.62f}, {3.2f, -1.2f, 0.66f}, {-3.4f, 3.4f, 0.7f},
        {3.4f, 3.8f, 0.74f},   {0.2f, -3.8f, 0.5f},   {-5.4f, -4.6f, 0.4f}, {5.4f, -4.6f, 0.42f},
        {-5.6f, 4.8f, 0.5f},   {5.6f, 5.0f, 0.52f},   {-1.6f, 4.4f, 0.58f}, {1.8f, 3.4f, 0.82f},
        {-1.2f, 0.2f, 0.78f},  {2.4f, 0.0f, 0.7f},    {-4.8f, 0.4f, 0.48f}, {5.0f, 0.6f, 0.5f},
        {-2.6f, -4.4f, 0.44f}, {2.8f, -4.2f, 0.46f},  {0.0f, 5.4f, 0.6f},   {-3.8f, -2.8f, 0.55f},
        {-0.6f, 2.6f, 0.88f},  {1.0f, -1.8f, 0.6f},   {4.4f, 2.2f, 0.58f},  {-4.4f, 1.8f, 0.6f},
        {-1.4f, -2.4f, 0.52f}, {3.4f, -3.0f, 0.54f}};
    float top = lot.h - roof;
    for (const Spot& s : spots) {
        float h = top * s.h;
        // The random part changes the girth and, through wall, the split between shaft and roof,
        // but not the tip, which stays at h. One number is drawn per spot, so inserting a spot
        // changes the towers after it.
        float r = 0.5f + 0.5f * s.h + rnd.Range(0.0f, 0.15f);
        // Keeps 3.2 radii for the top: 0.3 for the gold collar and the rest for the cone. A tower
        // with r 1.0 and h 31.3 has a shaft of 28.1.
        float wall = h - r * 3.2f;
        Vector3 at{s.x, roof, s.z + 0.4f};
        b.Cylinder(at, r, r, wall, 6, kStoneLight, kStone);
        // A six-sided tower without a turn has a flat face to the front at 0.87r, so a thin box
        // centred at 0.9r shows on it.
        b.Box(at + Vector3{0, wall * 0.7f, -r * 0.9f}, {r * 0.5f, r * 0.9f, 0.1f}, window);
        b.Cylinder(at + Vector3{0, wall, 0}, r * 1.2f, r * 1.2f, 0.3f, 6, kGold, kGold);
        b.Cone(at + Vector3{0, wall + 0.3f, 0}, r * 1.15f, h - wall - 0.3f, 6, kGold);
    }
}

void GreatWallOfKings(MeshBuilder& b, const Lot& lot) {
    Meadow(b, lot);
    Paint window = Window(lot);
    const Color hill = Rgb(104, 142, 70), hillDark = Rgb(84, 118, 56);
    const Color rock = Rgb(140, 136, 126);
    // A ridge of hills rising from one side to a crag on the other.
    struct Hill {
        // Centre, foot radius and height. The hilltops appear again as points 1, 3, 5 and 6 of the
        // path below, such as (-1.0, 9.0, 0.6) for the second hill; moving a hill means moving its
        // point too.
        float x, z, r, h;
    } hills[4] = {{-4.6f, 4.2f, 3.2f, 4.0f},
                  {-1.0f, 0.6f, 3.8f, 9.0f},
                  {2.4f, -2.4f, 4.0f, 15.0f},
                  {4.8f, -4.8f, 3.2f, 25.0f}};
    for (const Hill& h : hills)
        b.Lathe({h.x, kPlotTop, h.z},
                {{h.r, 0}, {h.r * 0.85f, h.h * 0.4f}, {h.r * 0.5f, h.h * 0.8f}, {h.r * 0.2f, h.h}},
                9, {hill, hillDark, &h == &hills[3] ? Paint(rock) : Paint(hill)}, true, 15, 0.08f);
    // The wall follows the crests, crenellated all along, with towers where it turns.
    Vector3 path[] = {{-7.2f, 0, 7.2f},    {-4.6f, 4.0f, 4.2f},  {-2.8f, 6.0f, 2.4f},
                      {-1.0f, 9.0f, 0.6f}, {0.8f, 11.4f, -0.8f}, {2.4f, 15.0f, -2.4f},
                      {4.8f, 25.0f, -4.8f}};
    const float wallH = 3.0f;
    for (size_t k = 0; k + 1 < std::size(path); ++k) {
        Vector3 a = path[k] + Vector3{0, kPlotTop, 0}, c = path[k + 1] + Vector3{0, kPlotTop, 0};
        const int pieces = 2;
        // Each leg is cut in two, so the wall climbs in level-topped steps rather than on a slope.
        for (int p = 0; p < pieces; ++p) {
            Vector3 p0 = Vector3::LerpUnclamped(a, c, static_cast<float>(p) / pieces);
            Vector3 p1 = Vector3::LerpUnclamped(a, c, static_cast<float>(p + 1) / pieces);
            Vector3 mid = (p0 + p1) * 0.5f;
            // Reaches 1.6 below the lower end so that the foot stays buried on a slope, but not
            // below the plot's bottom at 0.
            float base = std::max(0.0f, std::min(p0.y, p1.y) - 1.6f);
            // Measured from the higher end. On the last leg the first half goes from 15.3 to 20.3,
            // so its box runs from 13.7 to 23.3.
            float top = std::max(p0.y, p1.y) + wallH;
            MeshBuilder::Frame f(b, {mid.x, base, mid.z},
                                 -std::atan2(p1.z - p0.z, p1.x - p0.x) / kDeg);
            // Only the horizontal distance counts here, since the box stands upright; the 0.6
            // makes the pieces overlap at the bends.
            float len = Vector3{p1.x - p0.x, 0, p1.z - p0.z}.magnitude() + 0.6f;
            b.Box({0, 0, 0}, {len, top - base, 1.4f}, kStone, kStoneLight);
            for (float t : {-0.3f, 0.0f, 0.3f})
                b.Box({len * t, top - base, -0.5f}, {0.45f, 0.5f, 0.35f}, kStone);
        }
    }
    // Watchtowers along it, the great gatehouse where it crosses the saddle, the king's keep on the
    // crag.
    for (int k : {1, 3, 5})
        SquareTower(b, path[k] + Vector3{0, kPlotTop, 0}, 2.2f, wallH + 3.4f, window);
    Vector3 gate = path[2] + Vector3{0, kPlotTop, 0};
    for (float dx : {-1.7f, 1.7f})
        RoundTower(b, gate + Vector3{dx, 0, -dx}, 1.2f, 8.6f, kBlue, window);
    b.Box(gate, {3.0f, 6.0f, 3.0f}, kStoneLight, kStone);
    b.Opening(gate, {3.0f, 6.0f, 3.0f}, kFront, 0, 1.4f, 2.6f, kOak, WindowShape::Arched);
    b.Opening(gate, {3.0f, 6.0f, 3.0f}, kLeft, 0, 1.4f, 2.6f, kOak, WindowShape::Arched);
    Banner(b, gate + Vector3{0, 6.0f, 0}, 3.0f, kRed);
    Vector3 keep = path[6] + Vector3{0, kPlotTop - 0.4f, 0};
    // The 5.4 is 2.4 up to the foot of the banner and 3.0 of pole. At the table's height of 37 the
    // keep stands at 24.9 and is 6.7 high.
    float kh = lot.h - keep.y - 5.4f;
    b.Box(keep, {3.0f, kh, 3.0f}, kStoneLight, kStone);
    b.Windows(keep, {3.0f, kh, 3.0f}, 3, 1, 1.6f, kh / 3.4f, 0.3f, 0.5f, window, kAllSides,
              WindowShape::Arched);
    Battlements(b, keep + Vector3{0, kh, 0}, {3.0f, 3.0f}, 0.6f, kStoneLight, 2);
    b.Cone(keep + Vector3{0, kh, 0}, 1.6f, 2.8f, 8, kBlue);
    Banner(b, keep + Vector3{0, kh + 2.4f, 0}, lot.h - keep.y - kh - 2.4f, kRed);
    // Beacon fires on the towers; forest on the slopes.
    for (int k : {1, 3, 5})
        b.Octa(path[k] + Vector3{0, kPlotTop + wallH + 4.0f, 0}, {0.45f, 0.6f, 0.45f}, kFire);
    for (Vector3 t : {Vector3{-6.4f, kPlotTop, -1.6f}, Vector3{-1.6f, kPlotTop, -6.4f},
                      Vector3{4.4f, kPlotTop, 5.6f}, Vector3{-5.4f, kPlotTop, -4.2f},
                      Vector3{1.6f, kPlotTop, 5.8f}, Vector3{6.2f, kPlotTop, 2.0f},
                      Vector3{-3.6f, kPlotTop, -6.4f}, Vector3{6.4f, kPlotTop, -0.6f}})
        b.Tree(t, 3.0f, TreeKind::Conifer, kGrassDark, kOak);
}

void CastleInTheClouds(MeshBuilder& b, const Lot& lot) {
    Meadow(b, lot);
    Paint window = Window(lot);
    const Color rock = Rgb(150, 146, 140), rockLight = Rgb(176, 172, 164);
    // A needle of rock rising out of a sea of cloud.
    float peak = 30.0f;
    // Narrows to 3.3 at two thirds of its height and widens again to 4.4 under the castle. The cap
    // on top is needed, as the summit is seen from above.
    b.Lathe({0, kPlotTop, 0},
            {{6.6f, 0}, {5.4f, 6.0f}, {3.9f, 13.0f}, {3.3f, 20.0f}, {3.6f, 26.0f}, {4.4f, peak}},
            10, {rock, rockLight, rock, rockLight, rock}, true, 10, 0.1f);
    for (Vector3 t : {Vector3{4.6f, kPlotTop + 4.0f, -1.6f}, Vector3{-4.2f, kPlotTop + 6.0f, 2.0f},
                      Vector3{1.4f, kPlotTop + 9.0f, -3.8f}})
        b.Tree(t, 2.6f, TreeKind::Conifer, kGrassDark, kOak);
    // Clouds: puffy clusters in a ring round the rock.
    const Color cloud = Rgb(252, 252, 255), cloudShade = Rgb(232, 236, 246);
    for (int k = 0; k < 8; ++k) {
        float a = (20.0f + 45.0f * static_cast<float>(k)) * kDeg;
        float r = 4.9f;
        MeshBuilder::Frame f(
            b, {r * std::cos(a), kPlotTop + 11.0f + static_cast<float>(k % 3), r * std::sin(a)}, 0,
            {1.0f, 0.7f, 1.0f});
        b.Sphere({0, 0, 0}, 1.8f, 8, 4, k % 2 ? cloud : cloudShade);
        // The offset (sin, -cos) is at right angles to the direction from the rock, so the smaller
        // puff lies beside the larger one along the ring. Its height is flattened by the frame's
        // 0.7 as well.
        b.Sphere({1.1f * std::sin(a), -0.3f, -1.1f * std::cos(a)}, 1.3f, 7, 3, cloud);
    }
    // The white castle on the summit: curtain towers, the palace and its tall spire.
    float y = kPlotTop + peak;
    const Color white = kWhite;
    b.Cylinder({0, y, 0}, 4.3f, 4.3f, 1.6f, 10, white, kStoneLight);
    // From here on y is the castle's floor, on top of the round base.
    y += 1.6f;
    for (int k = 0; k < 6; ++k) {
        float a = (30.0f + 60.0f * static_cast<float>(k)) * kDeg;
        Vector3 at{3.6f * std::cos(a), y, 3.6f * std::sin(a)};
        b.Cylinder(at, 0.85f, 0.85f, 5.4f, 8, white, white);
        b.Windows(at, {1.3f, 5.4f, 1.3f}, 2, 1, 1.6f, 1.6f, 0.4f, 0.6f, window,
                  kFront | kLeft | kRight);
        b.Cylinder(at + Vector3{0, 5.4f, 0}, 1.0f, 1.0f, 0.3f, 8, kGold, kGold);
        b.Cone(at + Vector3{0, 5.7f, 0}, 1.05f, 3.4f, 8, kBlue);
    }
    for (int k = 0; k < 6; ++k) {
        float a0 = (30.0f + 60.0f * static_cast<float>(k)) * kDeg,
              a1 = (90.0f + 60.0f * static_cast<float>(k)) * kDeg;
        // The same angles and radius as the towers, so each wall runs from one tower's axis to the
        // next. Six points on a circle are one radius apart, which is why the walls are 3.6 long.
        Vector3 p0{3.6f * std::cos(a0), y, 3.6f * std::sin(a0)},
            p1{3.6f * std::cos(a1), y, 3.6f * std::sin(a1)};
        MeshBuilder::Frame f(b, (p0 + p1) * 0.5f, -std::atan2(p1.z - p0.z, p1.x - p0.x) / kDeg);
        b.Box({0, 0, 0}, {3.6f, 2.6f, 0.6f}, white, kStoneLight);
        Battlements(b, {0, 2.6f, 0}, {3.6f, 0.6f}, 0.4f, white, 2);
    }
    b.Box({0, y, 0}, {4.6f, 5.0f, 4.6f}, white, white);
    b.Windows({0, y, 0}, {4.6f, 5.0f, 4.6f}, 2, 3, 0.8f, 2.0f, 0.3f, 0.6f, window, kAllSides,
              WindowShape::Arched);
    Vector3 spire{0, y + 5.0f, 0};
    // The height from the palace roof to the tip of the cone, leaving 3.0 for the banner: 20.1 at
    // the table's height of 60. Below about 40 it would turn negative.
    float sh = lot.h - spire.y - 3.0f;
    b.Cylinder(spire, 1.5f, 1.3f, sh * 0.55f, 8, white, white);
    b.Windows(spire, {2.2f, sh * 0.55f, 2.2f}, 3, 1, 1.0f, sh * 0.16f, 0.4f, 0.6f, window,
              kAllSides, WindowShape::Arched);
    b.Cylinder(spire + Vector3{0, sh * 0.55f, 0}, 1.7f, 1.7f, 0.4f, 8, kGold, kGold);
    // Shaft 0.55, collar 0.4 and this remainder add up to sh. The shares have to keep adding up to
    // 1, or the banner would no longer stand on the tip.
    b.Cone(spire + Vector3{0, sh * 0.55f + 0.4f, 0}, 1.6f, sh * 0.45f - 0.4f, 8, kBlue);
    Banner(b, spire + Vector3{0, sh, 0}, 3.0f, kGold);
    for (int k = 0; k < 4; ++k) {
        float a = (0.0f + 90.0f * static_cast<float>(k)) * kDeg;
        // At radius 2.3 and quarter turns the turrets are centred on the middle of each edge of
        // the palace roof, which is 4.6 wide.
        Vector3 at{2.3f * std::cos(a), y + 5.0f, 2.3f * std::sin(a)};
        b.Cylinder(at, 0.5f, 0.5f, 2.4f, 6, white, white);
        b.Cone(at + Vector3{0, 2.4f, 0}, 0.65f, 2.2f, 6, kBlue);
    }
    // A winding stair of bridges up the rock.
    for (int k = 0; k < 8; ++k) {
        float a0 = (200.0f + 60.0f * static_cast<float>(k)) * kDeg,
              a1 = (200.0f + 60.0f * static_cast<float>(k + 1)) * kDeg;
        float r0 = 6.4f - 0.4f * static_cast<float>(k),
              r1 = 6.4f - 0.4f * static_cast<float>(k + 1);
        b.Beam({r0 * std::cos(a0), kPlotTop + 1.3f * static_cast<float>(k), r0 * std::sin(a0)},
               {r1 * std::cos(a1), kPlotTop + 1.3f * static_cast<float>(k + 1), r1 * std::sin(a1)},
               0.5f, kStoneLight);
    }
}

}  // namespace

// The two lists run in parallel: a height belongs to the function at the same place, so entries
// must be moved in both. The builders subtract fixed parts from lot.h, so lowering a height here
// can use up a spire or a pole. The extern declaration in Theme.h is what lets other sources see
// this constant, since a const at namespace level is otherwise private to its file.
const Theme kCastleTown = {
    {4.0f, 5.5f, 6.5f, 9.0f, 9.5f, 11.0f, 14.0f, 15.0f, 18.0f, 23.0f, 25.0f, 29.0f, 35.0f, 36.0f,
     37.0f, 60.0f},
    {ThatchedCottage, TimberFrameHouse, BlacksmithsForge, Windmill, CoachingInn, MarketHall,
     ParishChurch, KnightsKeep, GreatAbbey, GothicCathedral, WalledCitadel, KingsCastle,
     MountainFortress, PalaceOfAHundredTowers, GreatWallOfKings, CastleInTheClouds},
};

}  // namespace art
