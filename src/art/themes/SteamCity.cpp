// Steam City: the industrial age. Sooty brick, iron and glass, slate roofs, chimneys and
// smoke; gas lamps glow from the start, windows from the grand hotel on.
#include <cmath>

#include "art/Theme.h"

namespace art {

namespace {

const Color kBrick = Rgb(150, 74, 60);
const Color kBrickSoot = Rgb(112, 62, 54);
const Color kIron = Rgb(64, 66, 76);
const Color kIronLight = Rgb(98, 102, 114);
const Color kGlass = Rgb(160, 198, 216);
const Color kGlassDark = Rgb(76, 96, 112);
const Color kKiosk = Rgb(54, 114, 76);
const Color kFireRed = Rgb(186, 44, 38);
const Color kStone = Rgb(198, 188, 172);
const Color kStoneDark = Rgb(160, 150, 136);
const Color kSlate = Rgb(74, 78, 94);
const Color kSmoke = Rgb(208, 206, 206);
const Color kSmokeDark = Rgb(156, 152, 154);
const Color kGold = Rgb(222, 180, 72);
const Color kCopper = Rgb(96, 160, 134);
const Color kCobble = Rgb(126, 118, 116);
const Color kCobbleDark = Rgb(96, 90, 90);
const Color kPaper = Rgb(236, 232, 220);
const Color kGreen = Rgb(84, 130, 76);
const Color kWater = Rgb(82, 118, 150);
const Color kWood = Rgb(120, 84, 56);
const Color kCream = Rgb(230, 216, 180);
const Paint kGasLamp(Rgb(255, 216, 130), 1.0f);
const Paint kLit(Rgb(255, 212, 128), 0.85f);

// Multiplying by this turns degrees into the radians that std::cos and std::sin take; Gear also
// divides by it to get back to degrees for a frame's yaw.
constexpr float kDeg = engine::Mathf::Deg2Rad;

void Street(MeshBuilder& b, const Lot& lot) { Plot(b, lot, kCobble, kCobbleDark); }

// Builders that call this follow lot.lit. The earlier ones, up to the tram depot, pass
// Paint(kGlassDark) or a fixed paint instead, so their windows do not change with the flag.
Paint Window(const Lot& lot) { return lot.lit ? kLit : Paint(kGlassDark); }

// The height h is that of the post alone. The lantern adds 0.45 and the cap 0.3, so a lamp with h
// = 3.0 stands 3.75 above its base.
void GasLamp(MeshBuilder& b, Vector3 base, float h) {
    b.Box(base, {0.14f, h, 0.14f}, kIron);
    b.Box(base + Vector3{0, h, 0}, {0.4f, 0.45f, 0.4f}, kGasLamp);
    // A four-sided cone of radius 0.3 turned by 45 has its flat sides about 0.21 from the axis,
    // which just covers the lantern's half-width of 0.2 and keeps their edges parallel.
    b.Cone(base + Vector3{0, h + 0.45f, 0}, 0.3f, 0.3f, 4, kIron, 45);
}

// A brick chimney stack with pots, smoke rising to `top`.
void Chimney(MeshBuilder& b, Vector3 base, float r, float h, float top) {
    // The stack narrows to three quarters of its base radius at the mouth, so the iron collar at
    // 0.95 r stands clear of the brick around it.
    b.Cylinder(base, r, r * 0.75f, h, 8, kBrickSoot, kIron);
    b.Cylinder(base + Vector3{0, h - 0.6f, 0}, r * 0.95f, r * 0.95f, 0.5f, 8, kIron, kIron);
    // The parameter top is a height in the same space as base, not a length. The smoke gets what
    // is left above the mouth, and a top at or below the mouth gives no smoke rather than a
    // negative height.
    if (top > base.y + h) b.Smoke(base + Vector3{0, h, 0}, top - base.y - h, 4, kSmokeDark);
}

// A barrel vault of iron ribs and glass along x: rib count, length, span, rise.
void GlassVault(MeshBuilder& b, Vector3 base, float length, float span, float rise, int ribs,
                const Paint& glass) {
    // The profile is half an ellipse in seven points, from +span/2 over the crown to -span/2. At k
    // = 3 the angle is 90 degrees, which gives the point (0, rise). The glass and the ribs both
    // use it, so they follow the same curve.
    std::vector<Vector2> arc;
    const int segs = 6;
    for (int k = 0; k <= segs; ++k) {
        float a = engine::Mathf::PI * static_cast<float>(k) / segs;
        arc.push_back({span / 2 * std::cos(a), rise * std::sin(a)});
    }
    {
        // The quarter turn lays the profile across z and the extrusion along x. The inner braces
        // end the frame's lifetime before the ribs, which are placed in unturned coordinates by
        // putting arc x on z by hand.
        MeshBuilder::Frame f(b, base, 90);
        b.Extrude({0, 0, 0}, arc, length, kIron, glass);
    }
    for (int k = 0; k < ribs; ++k) {
        // The ribs are spread from end to end with one at each edge: length 9.6 with 5 ribs puts
        // them at -4.8, -2.4, 0, 2.4 and 4.8. The count must be at least 2, because the spacing
        // divides by ribs - 1.
        float x = -length / 2 + length * static_cast<float>(k) / static_cast<float>(ribs - 1);
        for (int s = 0; s < segs; ++s) {
            Vector3 p0{base.x + x, base.y + arc[s].y, base.z + arc[s].x};
            Vector3 p1{base.x + x, base.y + arc[s + 1].y, base.z + arc[s + 1].x};
            // The lift of 0.05 raises the ribs slightly off the glass surface, so the iron reads
            // on top of the panes instead of being half buried in them.
            b.Beam(p0 + Vector3{0, 0.05f, 0}, p1 + Vector3{0, 0.05f, 0}, 0.18f, kIron);
        }
    }
}

void NewspaperKiosk(MeshBuilder& b, const Lot& lot) {
    Street(b, lot);
    Vector3 at{0.4f, kPlotTop, 0.6f};
    b.Cylinder(at, 1.5f, 1.5f, 2.2f, 8, kKiosk, kKiosk, 22.5f);
    b.Opening(at, {2.6f, 2.2f, 2.6f}, kFront, 0, 1.2f, 1.0f, kPaper, WindowShape::Rect, 0.8f);
    b.Cylinder(at + Vector3{0, 2.2f, 0}, 1.9f, 1.9f, 0.25f, 8, kGold, kKiosk, 22.5f);
    // Heights here are worked back from lot.h, the level the building must reach; most builders
    // below do the same. Subtracting the 2.45 already built and 0.4 for the finial ends the roof
    // at lot.h - 0.4, and the gold octahedron centred at lot.h - 0.2 fills the rest.
    b.Cylinder(at + Vector3{0, 2.45f, 0}, 1.8f, 0.3f, lot.h - kPlotTop - 2.45f - 0.4f, 8, kKiosk,
               kKiosk, 22.5f);
    b.Octa({at.x, lot.h - 0.2f, at.z}, {0.2f, 0.2f, 0.2f}, kGold);
    for (int k = 0; k < 3; ++k)
        b.Box({-1.6f + 0.7f * static_cast<float>(k), kPlotTop, -1.8f},
              {0.6f, 0.25f + 0.1f * static_cast<float>(k), 0.45f}, kPaper);
    GasLamp(b, {-3.0f, kPlotTop, -3.0f}, 2.6f);
    b.Box({3.0f, kPlotTop, -2.6f}, {1.6f, 0.45f, 0.5f}, kWood);
}

void BrickRowHouse(MeshBuilder& b, const Lot& lot) {
    Street(b, lot);
    Vector3 at{0, kPlotTop, 1.0f}, size{3.6f, 4.4f, 4.6f};
    b.Box(at, size, kBrickSoot, kBrick);
    b.Windows(at, size, 3, 2, 0.5f, 1.35f, 0.32f, 0.55f, Paint(kGlassDark), kFront | kLeft);
    b.Opening(at, size, kFront, -0.9f, 0.8f, 1.3f, kIron);
    // The roof starts 0.1 below the top of the walls so that the two overlap and leave no seam.
    // The gable and the chimney stacks both stand on this level.
    float eaves = kPlotTop + size.y - 0.1f;
    b.Gable({0, eaves, 1.0f}, 3.8f, 5.0f, 1.4f, kSlate, kBrickSoot);
    for (float x : {-1.5f, 1.5f}) {
        // The stack runs from the eaves to lot.h - 0.5, and the pot placed there is 0.5 tall, so
        // the pair ends exactly at lot.h. Changing one of these 0.5s means changing the others.
        b.Box({x, eaves, 1.0f}, {0.7f, lot.h - eaves - 0.5f, 1.4f}, kBrickSoot, kBrick);
        b.Cylinder({x, lot.h - 0.5f, 1.0f}, 0.16f, 0.13f, 0.5f, 5, kFireRed, kIron);
    }
    b.Box({0, kPlotTop, -1.7f}, {1.6f, 0.35f, 0.8f}, kStone);
    b.Fence({-2.4f, kPlotTop, -2.4f}, {2.4f, kPlotTop, -2.4f}, 3, 0.8f, kIron);
    GasLamp(b, {3.4f, kPlotTop, -3.4f}, 2.8f);
}

void CornerPub(MeshBuilder& b, const Lot& lot) {
    Street(b, lot);
    Vector3 at{0.6f, kPlotTop, 0.6f}, size{6.4f, 5.4f, 6.0f};
    // The footprint is a rectangle with its front left corner cut off, 1.4 along each side, from
    // (-3.2, -1.6) to (-1.8, -3.0). The box in size ignores the cut and serves for placing windows
    // and the roof.
    b.Prism(at, {{3.2f, -3.0f}, {3.2f, 3.0f}, {-3.2f, 3.0f}, {-3.2f, -1.6f}, {-1.8f, -3.0f}},
            size.y, kBrick, kBrickSoot);
    // The ground-floor cladding repeats the footprint 0.06 further out on the street sides, so its
    // faces do not coincide with the brick behind them.
    b.Prism(at, {{3.26f, -3.06f}, {3.26f, 3.0f}, {-3.26f, 3.0f}, {-3.26f, -1.6f}, {-1.8f, -3.06f}},
            2.2f, kKiosk, kKiosk);
    // This box is wider than the walls on purpose: its half-width of 3.3 puts the panes just in
    // front of the cladding at 3.26.
    b.Windows(at, {6.6f, 2.2f, 6.2f}, 1, 2, 0.5f, 1.4f, 0.5f, 0.85f,
              Paint(Rgb(255, 210, 130), 0.5f), kLeft | kFront);
    b.Windows(at, size, 1, 3, 2.9f, 1.8f, 0.35f, 0.7f, Paint(kGlassDark), kFront | kLeft);
    {
        // The offset (-2.5, -2.3) is the midpoint of the cut corner edge, and the 45 degree turn
        // lines the door and the gold sign above it up with that edge. If the footprint's cut
        // changes, this point must move too.
        MeshBuilder::Frame f(b, at + Vector3{-2.5f, 0, -2.3f}, 45);
        b.Box({0, 0, 0}, {1.2f, 1.9f, 0.1f}, kIron);
        b.Box({0, 2.5f, -0.1f}, {1.8f, 0.9f, 0.12f}, kGold);
    }
    b.Taper(at + Vector3{0, size.y, 0}, {6.6f, 6.2f}, {3.6f, 3.2f},
            lot.h - kPlotTop - size.y - 0.8f, kSlate, kSlate);
    // The roof stops at lot.h - 0.8, and this chimney, starting at lot.h - 1.6 and 1.6 tall, is
    // what reaches lot.h.
    b.Box(at + Vector3{1.6f, lot.h - kPlotTop - 1.6f, 1.4f}, {0.8f, 1.6f, 0.8f}, kBrickSoot, kIron);
    for (Vector3 p : {Vector3{-4.0f, kPlotTop, -2.0f}, Vector3{-1.0f, kPlotTop, -4.4f}})
        GasLamp(b, p, 2.8f);
    for (int k = 0; k < 3; ++k)
        b.Cylinder({3.8f, kPlotTop, -3.6f + 0.9f * static_cast<float>(k)}, 0.35f, 0.35f, 0.8f, 6,
                   kWood, kWood);
}

void TenementBlock(MeshBuilder& b, const Lot& lot) {
    Street(b, lot);
    Vector3 at{0.2f, kPlotTop, 1.0f}, size{9.0f, 8.6f, 6.4f};
    b.Box(at, size, kBrickSoot, kBrick);
    // The rows start at 2.4 to clear the 2.1 high shop storey. Four rows of 1.5 then end at 8.4,
    // just under the wall top of 8.6.
    b.Windows(at, size, 4, 5, 2.4f, 1.5f, 0.35f, 0.65f, Paint(kGlassDark), kFront | kLeft);
    b.Windows(at, size, 4, 3, 2.4f, 1.5f, 0.35f, 0.65f, Paint(kGlassDark), kBack | kRight);
    // Shops along the street under striped awnings.
    b.Box(at, {9.1f, 2.1f, 6.5f}, kStone);
    // The panes take the shop box's dimensions, not those of the walls, because that box stands
    // 0.05 proud of the brick on each side and would otherwise hide them.
    b.Windows(at, {9.1f, 2.1f, 6.5f}, 1, 3, 0.2f, 1.7f, 0.7f, 0.85f,
              Paint(Rgb(220, 230, 236), 0.2f), kFront | kLeft);
    for (int k = 0; k < 3; ++k) {
        // Each awning gets its own frame so that it tilts about its own centre line. They sit at x
        // offsets -3, 0 and 3, and the middle one is red.
        MeshBuilder::Frame f(b, at + Vector3{-3.0f + 3.0f * static_cast<float>(k), 2.0f, -3.6f},
                             Quaternion::Euler(22, 0, 0));
        b.Box({0, 0, 0}, {2.6f, 0.1f, 1.2f}, k == 1 ? kFireRed : kKiosk);
    }
    float roof = kPlotTop + size.y;
    b.Box(at + Vector3{0, size.y, 0}, {9.3f, 0.3f, 6.7f}, kStone, kSlate);
    for (float x : {-3.0f, 0.0f, 3.0f}) {
        // The roof slab is 0.3 thick, so the stacks begin at roof + 0.3. Taking 0.8 off the
        // remaining height covers that slab and the 0.5 pot, which brings the pots' tops to lot.h.
        b.Box({at.x + x, roof + 0.3f, at.z + 1.8f}, {1.1f, lot.h - roof - 0.8f, 0.8f}, kBrickSoot,
              kIron);
        b.Cylinder({at.x + x, lot.h - 0.5f, at.z + 1.8f}, 0.15f, 0.12f, 0.5f, 5, kFireRed, kIron);
    }
    GasLamp(b, {-4.8f, kPlotTop, -4.4f}, 3.0f);
    GasLamp(b, {4.8f, kPlotTop, -4.4f}, 3.0f);
}

void FireStation(MeshBuilder& b, const Lot& lot) {
    Street(b, lot);
    Vector3 at{-0.6f, kPlotTop, 1.6f}, size{8.4f, 6.0f, 6.4f};
    b.Box(at, size, kFireRed, kBrickSoot);
    // The engine doors are made with the window helper: three arched openings painted as wood
    // instead of glass.
    b.Windows(at, size, 1, 3, 0.3f, 3.6f, 0.7f, 0.9f, Paint(kWood), kFront, WindowShape::Arched);
    b.Windows(at, size, 1, 5, 4.0f, 1.6f, 0.35f, 0.7f, Paint(kGlassDark), kFront | kLeft);
    b.Box(at + Vector3{0, 3.8f, -size.z / 2 - 0.02f}, {8.4f, 0.4f, 0.06f}, kGold);
    b.Gable(at + Vector3{0, size.y - 0.1f, 0}, 8.8f, 6.8f, 1.8f, kSlate, kFireRed);
    // The hose tower and its bell.
    Vector3 tower{4.4f, kPlotTop, 3.8f};
    // The shaft leaves 2.2 for the pointed roof. The stone belfry is not added on top but wraps
    // the last 1.6 of the shaft, and its width of 2.4 against 2.2 lets it show.
    float th = lot.h - kPlotTop - 2.2f;
    b.Box(tower, {2.2f, th, 2.2f}, kFireRed, kBrickSoot);
    b.Windows(tower, {2.2f, th, 2.2f}, 3, 1, 2.0f, 2.6f, 0.3f, 0.55f, Paint(kGlassDark),
              kFront | kLeft);
    b.Box(tower + Vector3{0, th - 1.6f, 0}, {2.4f, 1.6f, 2.4f}, kStone, kStone);
    // The bell hangs at z -1.25, just outside the belfry face at -1.2, so that it is not lost
    // inside the stone.
    b.Lathe(tower + Vector3{0, th - 1.4f, -1.25f}, {{0.4f, 0}, {0.3f, 0.7f}, {0.1f, 1.0f}}, 6,
            {kGold}, true);
    b.Taper(tower + Vector3{0, th, 0}, {2.6f, 2.6f}, {0, 0}, lot.h - kPlotTop - th, kSlate, kSlate);
    b.Flag(tower + Vector3{-1.1f, th - 1.6f, -1.1f}, 2.2f, 0.5f, kIron, kGold);
    // The steam pump out front: boiler, funnel and wheels.
    Vector3 pump{-1.6f, kPlotTop, -3.6f};
    b.Box(pump + Vector3{0, 0.5f, 0}, {1.4f, 0.4f, 3.0f}, kFireRed);
    b.Cylinder(pump + Vector3{0, 0.9f, 0.6f}, 0.55f, 0.55f, 1.4f, 8, kGold, kIron);
    b.Cylinder(pump + Vector3{0, 2.3f, 0.6f}, 0.2f, 0.3f, 0.8f, 6, kIron, kIron);
    for (float x : {-0.8f, 0.8f})
        for (float z : {-0.9f, 1.0f}) {
            // Cylinders stand upright by default, so a quarter turn about z lays the axle along x.
            // The start at -0.08 centres the 0.16 thick wheel on its point, and the radius of 0.55
            // equals the height of the hub, so the wheel touches the ground.
            MeshBuilder::Frame f(b, pump + Vector3{x, 0.55f, z}, Quaternion::Euler(0, 0, 90));
            b.Cylinder({0, -0.08f, 0}, 0.55f, 0.55f, 0.16f, 8, kIron, kGold);
        }
    GasLamp(b, {-5.0f, kPlotTop, -5.0f}, 3.0f);
    GasLamp(b, {2.6f, kPlotTop, -5.0f}, 3.0f);
}

void TextileMill(MeshBuilder& b, const Lot& lot) {
    Street(b, lot);
    Vector3 at{-0.8f, kPlotTop, 1.4f}, size{9.6f, 7.6f, 5.6f};
    b.Box(at, size, kBrick, kBrickSoot);
    b.Windows(at, size, 4, 8, 0.5f, 1.8f, 0.45f, 0.7f, Paint(kGlassDark), kAllSides);
    // A sawtooth of north lights along the roof.
    for (int k = 0; k < 4; ++k) {
        // Four pieces 2.4 wide at -3.6, -1.2, 1.2 and 3.6 cover the 9.6 length of the mill, and
        // the profile's 5.6 matches its depth. If size changes, these numbers have to follow.
        MeshBuilder::Frame f(b, at + Vector3{-3.6f + 2.4f * static_cast<float>(k), size.y, 0}, -90);
        b.Extrude({0, 0, 0}, {{-2.8f, 0}, {2.8f, 0}, {2.8f, 1.4f}}, 2.4f, kSlate, kGlass);
    }
    Vector3 stack{4.9f, kPlotTop, -3.6f};
    // This height runs from the plot to the chimney mouth and includes the 1.6 plinth, which is
    // why the call below takes 1.6 off again. The mouth lands at lot.h - 3.4, and the smoke fills
    // the last 3.4.
    float sh = lot.h - kPlotTop - 3.4f;
    b.Box(stack, {2.2f, 1.6f, 2.2f}, kBrickSoot, kIron);
    Chimney(b, stack + Vector3{0, 1.6f, 0}, 0.95f, sh - 1.6f, lot.h);
    b.Box({-4.0f, kPlotTop, -4.2f}, {3.4f, 2.4f, 2.4f}, kBrickSoot, kSlate);
    b.Box({-1.2f, kPlotTop, -4.6f}, {1.6f, 1.0f, 1.2f}, kWood, kPaper);
}

// A gasholder: an iron drum inside a ring of lattice columns, its top at base.y + h.
void Gasholder(MeshBuilder& b, Vector3 base, float r, float h, float fill) {
    // The fill is the drum's share of the frame's height. With h = 11 and fill = 0.75 the drum is
    // 8.25 tall and its dome adds 0.8, which stays under the columns; keep h * (1 - fill) at 0.8
    // or more for that to hold.
    b.Cylinder(base, r * 0.92f, r * 0.92f, h * fill, 10, kIronLight, kIron);
    b.Dome(base + Vector3{0, h * fill, 0}, r * 0.92f, 0.8f, 10, 1, kIron);
    const int cols = 6;
    for (int k = 0; k < cols; ++k) {
        float a = (360.0f * static_cast<float>(k) / cols) * kDeg;
        b.Box(base + Vector3{r * std::cos(a), 0, r * std::sin(a)}, {0.3f, h, 0.3f}, kFireRed);
    }
    // The rings have six sides to match the six columns. The upper one starts 0.3 below the top
    // and is 0.3 thick, so it finishes level with them.
    for (float y : {h * 0.5f, h - 0.3f})
        b.Ring(base + Vector3{0, y, 0}, r + 0.15f, r - 0.15f, 0.3f, 6, kFireRed);
}

void Gasworks(MeshBuilder& b, const Lot& lot) {
    Street(b, lot);
    Gasholder(b, {-2.0f, kPlotTop, 1.6f}, 4.0f, 11.0f, 0.75f);
    Gasholder(b, {3.8f, kPlotTop, -3.2f}, 2.4f, 7.4f, 0.5f);
    // The retort house with its tall stack, and pipes from it to the holders.
    Vector3 house{4.0f, kPlotTop, 3.6f}, size{4.0f, 4.2f, 4.4f};
    b.Box(house, size, kBrickSoot, kBrick);
    // The furnace glow is a fixed orange paint, so it does not wait for lot.lit.
    b.Windows(house, size, 1, 3, 1.4f, 2.0f, 0.4f, 0.7f, Paint(Rgb(255, 150, 70), 0.6f),
              kFront | kLeft, WindowShape::Arched);
    b.Gable(house + Vector3{0, size.y - 0.1f, 0}, 4.2f, 4.8f, 1.4f, kSlate, kBrickSoot);
    // The stack starts at 4.0, inside the 4.2 high walls, so it grows out of the house. Its mouth
    // is at lot.h - 1.4, and smoke makes up the rest.
    Chimney(b, house + Vector3{1.2f, 4.0f, 1.2f}, 0.55f, lot.h - kPlotTop - 4.0f - 1.4f, lot.h);
    // The first pipe leaves the left wall of the house and ends inside the large drum; the second
    // leaves the front wall and stops at the skin of the small one. Moving the house or a holder
    // breaks these joins, as the ends are plain coordinates.
    b.Beam({2.0f, kPlotTop + 1.0f, 3.4f}, {-0.2f, kPlotTop + 1.0f, 2.4f}, 0.4f, kIron);
    b.Beam({4.0f, kPlotTop + 1.0f, 1.4f}, {4.0f, kPlotTop + 1.0f, -1.0f}, 0.4f, kIron);
    b.Beam({4.0f, kPlotTop + 1.0f, 1.4f}, {4.0f, kPlotTop + 2.2f, 1.4f}, 0.4f, kIron);
    b.Box({-5.2f, kPlotTop, -4.6f}, {2.6f, 1.2f, 2.0f}, kIron, kSmokeDark);
}

void TramDepot(MeshBuilder& b, const Lot& lot) {
    Street(b, lot);
    // The shed: brick walls under an iron-and-glass barrel vault, open to the street.
    Vector3 at{-0.6f, kPlotTop, 1.6f};
    const float wall = 4.6f, span = 8.4f, len = 9.6f;
    for (float side : {-1.0f, 1.0f}) {
        // Each wall is 0.6 thick and centred 0.3 outside the span, so the inner faces are exactly
        // 8.4 apart and the trams have the full width between them.
        b.Box(at + Vector3{side * (span / 2 + 0.3f), 0, 0}, {0.6f, wall, len}, kBrick, kStone);
        b.Windows(at + Vector3{side * (span / 2 + 0.3f), 0, 0}, {0.6f, wall, len}, 1, 4, 1.2f, 2.6f,
                  0.5f, 0.8f, Paint(kGlassDark), side < 0 ? kLeft : kRight, WindowShape::Arched);
    }
    {
        // GlassVault builds along x, so this turn makes the shed run along z towards the street.
        // The added 1.2 in the span covers the thickness of both walls, 0.6 each.
        MeshBuilder::Frame f(b, at + Vector3{0, wall, 0}, 90);
        GlassVault(b, {0, 0, 0}, len, span + 1.2f, 3.4f, 5, Paint(kGlass, 0.1f));
    }
    b.Box(at + Vector3{0, 0, len / 2 - 0.3f}, {span, wall + 3.0f, 0.6f}, kBrick, kStone);
    for (float x : {-2.2f, 2.2f}) {
        // Each track is a pair of rails 0.6 either side of its centre line, with centres 2.2 left
        // and right of the shed's middle. The tram below uses the same -2.2 to stand on the left
        // track.
        b.Box({at.x + x - 0.6f, kPlotTop, -0.6f}, {0.12f, 0.06f, 12.6f}, kIronLight);
        b.Box({at.x + x + 0.6f, kPlotTop, -0.6f}, {0.12f, 0.06f, 12.6f}, kIronLight);
    }
    // A tram waiting in the yard, and the power-house chimney.
    Vector3 tram{at.x - 2.2f, kPlotTop + 0.1f, -4.6f};
    b.Box(tram, {1.8f, 2.0f, 4.2f}, kFireRed, kCream);
    b.Windows(tram, {1.8f, 2.0f, 4.2f}, 1, 4, 1.0f, 0.8f, 0.7f, 0.8f, Paint(kGlass),
              kLeft | kRight);
    b.Box(tram + Vector3{0, 2.0f, 0}, {1.6f, 0.3f, 3.8f}, kCream);
    b.Beam(tram + Vector3{0, 2.3f, 0}, tram + Vector3{0, 3.6f, 1.4f}, 0.06f, kIron);
    Chimney(b, {5.4f, kPlotTop, 5.4f}, 0.9f, lot.h - kPlotTop - 2.6f, lot.h);
    GasLamp(b, {5.6f, kPlotTop, -5.6f}, 3.0f);
}

void GrandHotel(MeshBuilder& b, const Lot& lot) {
    Street(b, lot);
    Paint window = Window(lot);
    Vector3 at{0, kPlotTop, 1.0f}, size{12.4f, 11.0f, 8.8f};
    b.Box(at, size, kStone, kStoneDark);
    // Six rows of 1.7 starting at 0.8 fill the 11.0 high wall exactly. The stone courses below
    // reuse 0.8 and 1.7 to fall on the row boundaries, at 2.4 for k = 1 up to 9.2 for k = 5, so
    // the numbers must change together.
    b.Windows(at, size, 6, 8, 0.8f, 1.7f, 0.4f, 0.65f, window, kAllSides);
    for (int k = 1; k < 6; ++k)
        b.Box(at + Vector3{0, 0.8f + 1.7f * static_cast<float>(k) - 0.1f, 0}, {12.5f, 0.15f, 8.9f},
              kStoneDark);
    // Mansard roof with dormers, corner turrets with domes, the canopy over the door.
    float roof = kPlotTop + size.y;
    b.Taper(at + Vector3{0, size.y, 0}, {12.6f, 9.0f}, {10.0f, 6.4f}, 2.8f, kSlate, kSlate);
    for (int k = 0; k < 5; ++k) {
        Vector3 d = at + Vector3{-4.8f + 2.4f * static_cast<float>(k), size.y + 0.6f, -4.0f};
        b.Box(d, {0.9f, 1.2f, 0.8f}, kStone, kSlate);
        // The pane sits at -0.42, just in front of the dormer's face at -0.4.
        b.Box(d + Vector3{0, 0.2f, -0.42f}, {0.5f, 0.7f, 0.05f}, window);
    }
    for (float x : {-5.6f, 5.6f}) {
        // The turrets start 2.0 below the roof line and rise 4.6, so they grow out of the upper
        // walls instead of standing on the ground.
        Vector3 t{x, roof - 2.0f, -2.8f};
        b.Cylinder(t, 1.4f, 1.4f, 4.6f, 8, kStone, kStone);
        b.Windows(t, {2.2f, 4.6f, 2.2f}, 1, 1, 2.4f, 1.6f, 0.4f, 0.8f, window,
                  kFront | kLeft | kRight);
        b.Dome(t + Vector3{0, 4.6f, 0}, 1.5f, 2.0f, 8, 2, kCopper);
        // The dome ends at 6.6 above the turret's base. The pole starts at 6.4 so that it is
        // rooted in the dome, and its length is whatever is left up to lot.h.
        b.Flag(t + Vector3{0, 6.4f, 0}, lot.h - t.y - 6.4f, 0.7f, kIron, kFireRed);
    }
    b.Box(at + Vector3{0, 2.4f, -size.z / 2 - 1.0f}, {3.4f, 0.25f, 2.0f}, kGold, kGold);
    for (float x : {-1.5f, 1.5f})
        b.Box(at + Vector3{x, 0, -size.z / 2 - 1.8f}, {0.15f, 2.4f, 0.15f}, kGold);
    GasLamp(b, {-6.2f, kPlotTop, -5.8f}, 3.0f);
    GasLamp(b, {6.2f, kPlotTop, -5.8f}, 3.0f);
}

void CentralStation(MeshBuilder& b, const Lot& lot) {
    Street(b, lot);
    Paint window = Window(lot);
    // The train shed: a vast glass vault behind the stone front.
    GlassVault(b, {0.4f, kPlotTop + 2.0f, 2.6f}, 14.0f, 9.6f, 7.0f, 7,
               Paint(kGlass, lot.lit ? 0.35f : 0.1f));
    // The low walls carry the vault, which springs from 2.0 above the plot. Their outer faces, at
    // 4.6 + 0.2 = 4.8, match half its 9.6 span.
    for (float side : {-1.0f, 1.0f})
        b.Box({0.4f, kPlotTop, 2.6f + side * 4.6f}, {14.0f, 2.0f, 0.4f}, kBrick, kStone);
    Vector3 front{0.6f, kPlotTop, -3.4f}, fsize{13.6f, 8.4f, 2.4f};
    b.Box(front, fsize, kStone, kStoneDark);
    b.Windows(front, fsize, 1, 5, 0.4f, 3.0f, 0.6f, 0.9f, Paint(kIron), kFront,
              WindowShape::Arched);
    // Five columns again, so each upper arch stands over one of the iron doorways below.
    b.Windows(front, fsize, 1, 5, 4.2f, 3.0f, 0.4f, 0.8f, window, kFront, WindowShape::Arched);
    {
        MeshBuilder::Frame f(b, front + Vector3{0, fsize.y, 0}, 0);
        b.Extrude({0, 0, 0}, {{-4.0f, 0}, {4.0f, 0}, {2.8f, 2.0f}, {-2.8f, 2.0f}}, 2.4f, kStone,
                  kStoneDark);
    }
    // The clock tower at the corner.
    Vector3 tower{5.7f, kPlotTop, -4.0f};
    // The pointed roof takes the last 4.0. The stone clock stage wraps the top 3.0 of the shaft,
    // and the dials are centred in it at th - 1.5.
    float th = lot.h - kPlotTop - 4.0f;
    b.Box(tower, {3.0f, th, 3.0f}, kBrick, kBrickSoot);
    b.Windows(tower, {3.0f, th, 3.0f}, 3, 1, 2.0f, 3.4f, 0.3f, 0.6f, window,
              kFront | kLeft | kRight);
    b.Box(tower + Vector3{0, th - 3.0f, 0}, {3.4f, 3.0f, 3.4f}, kStone, kStone);
    for (int k = 0; k < 4; ++k) {
        float yaw = 90.0f * static_cast<float>(k);
        // The offset of 1.76 puts each dial 0.06 beyond the clock stage, whose half-width is 1.7.
        Vector3 d = engine::Quaternion::Euler(0, yaw, 0) * Vector3{0, 0, -1.76f};
        // The right-hand rotation applies first: it tips the upright cylinder so that its cap
        // faces -z, and the yaw then carries it round to its own side. In the opposite order the
        // yaw would merely spin the disc about its axis, and all four dials would face the same
        // way.
        MeshBuilder::Frame f(b, tower + Vector3{0, th - 1.5f, 0} + d,
                             Quaternion::Euler(0, yaw, 0) * Quaternion::Euler(-90, 0, 0));
        b.Cylinder({0, 0, 0}, 1.1f, 1.1f, 0.1f, 12, kGold, Paint(kPaper, lot.lit ? 0.7f : 0.0f));
    }
    b.Taper(tower + Vector3{0, th, 0}, {3.6f, 3.6f}, {0, 0}, lot.h - kPlotTop - th, kSlate, kSlate);
    // A locomotive at the platform.
    Vector3 loco{-2.4f, kPlotTop, -5.8f};
    b.Box(loco, {4.4f, 0.5f, 1.4f}, kIron);
    {
        // Turned about z, the boiler runs from x = -1.0 to 2.0 relative to the engine. Its rear
        // end meets the front of the cab, and with a radius of 0.6 at height 1.1 it rests on the
        // 0.5 high chassis.
        MeshBuilder::Frame f(b, loco + Vector3{0.4f, 1.1f, 0}, Quaternion::Euler(0, 0, 90));
        b.Cylinder({0, -1.6f, 0}, 0.6f, 0.6f, 3.0f, 8, kKiosk, kIron);
    }
    b.Box(loco + Vector3{-1.6f, 0.5f, 0}, {1.2f, 1.8f, 1.4f}, kKiosk, kIron);
    b.Cylinder(loco + Vector3{1.4f, 1.6f, 0}, 0.2f, 0.28f, 0.9f, 6, kIron, kIron);
    b.Smoke(loco + Vector3{1.4f, 2.5f, 0}, 3.0f, 3, kSmoke);
}

void DepartmentStore(MeshBuilder& b, const Lot& lot) {
    Street(b, lot);
    Paint window = Window(lot);
    Vector3 at{0.4f, kPlotTop, 0.8f};
    float floors = 6, floorH = 2.4f;
    Vector3 size{14.0f, floors * floorH, 13.0f};
    // As with the pub, the front left corner is cut, here by 3.0 from (-7.0, -3.5) to (-4.0,
    // -6.5), while size keeps the full rectangle.
    b.Prism(at, {{7.0f, -6.5f}, {7.0f, 6.5f}, {-7.0f, 6.5f}, {-7.0f, -3.5f}, {-4.0f, -6.5f}},
            size.y, kStone, kStoneDark);
    // Five rows start one floor up, because the ground floor gets its own shop windows further
    // down, on a box 0.1 larger so that they clear the stone.
    b.Windows(at, size, 5, 7, floorH, floorH, 0.6f, 0.7f, window, kFront | kLeft | kBack | kRight);
    for (int k = 2; k < 6; ++k)
        b.Box(at + Vector3{0, floorH * static_cast<float>(k) - 0.1f, 0}, {14.05f, 0.15f, 13.05f},
              kStoneDark);
    b.Windows(at, {14.1f, floorH, 13.1f}, 1, 5, 0.2f, floorH, 0.8f, 0.85f,
              Paint(Rgb(220, 232, 240), lot.lit ? 0.6f : 0.15f), kFront | kLeft);
    for (int k = 0; k < 4; ++k) {
        MeshBuilder::Frame f(
            b, at + Vector3{-3.2f + 2.6f * static_cast<float>(k), floorH - 0.1f, -7.0f},
            Quaternion::Euler(22, 0, 0));
        b.Box({0, 0, 0}, {2.4f, 0.1f, 1.2f}, k % 2 ? kKiosk : kCream);
    }
    for (int k = 0; k < 3; ++k) {
        // The tilt applies before the quarter turn, so these awnings slope away from the left wall
        // just as the front ones slope towards the street.
        MeshBuilder::Frame f(
            b, at + Vector3{-7.5f, floorH - 0.1f, -1.0f + 2.8f * static_cast<float>(k)},
            Quaternion::Euler(0, 90, 0) * Quaternion::Euler(22, 0, 0));
        b.Box({0, 0, 0}, {2.4f, 0.1f, 1.0f}, k % 2 ? kKiosk : kCream);
    }
    // The glass roof over the central hall, the store's name in lit letters along the roof.
    float roof = kPlotTop + size.y;
    b.Box(at + Vector3{0, size.y, 0}, {14.2f, 0.4f, 13.2f}, kStone, kSlate);
    b.Taper(at + Vector3{1.4f, size.y + 0.4f, 1.4f}, {7.0f, 7.0f}, {1.0f, 1.0f}, 2.6f,
            Paint(kGlass, 0.2f), kIron);
    for (int k = 0; k < 7; ++k)
        b.Box(at + Vector3{0.4f + 0.9f * static_cast<float>(k), size.y + 0.4f, -6.2f},
              {0.6f, 1.0f, 0.15f}, Paint(kGold, lot.lit ? 0.9f : 0.3f));
    // The corner dome and its lantern, a smaller dome at the far corner.
    Vector3 corner = at + Vector3{-5.5f, size.y, -5.0f};
    b.Cylinder(corner, 2.2f, 2.2f, 2.4f, 12, kStone, kStone);
    b.Windows(corner, {3.2f, 2.4f, 3.2f}, 1, 1, 0.4f, 1.6f, 0.5f, 0.9f, window);
    b.Dome(corner + Vector3{0, 2.4f, 0}, 2.4f, 3.0f, 12, 3, kCopper);
    b.Cylinder(corner + Vector3{0, 5.3f, 0}, 0.5f, 0.4f, 0.9f, 6, kGold, kGold);
    // The drum, dome and lantern add up to 6.2 above the roof, with the lantern sunk 0.1 into the
    // dome. The spire takes the remainder, so its tip is at lot.h.
    b.Cone(corner + Vector3{0, 6.2f, 0}, 0.3f, lot.h - roof - 6.2f, 4, kGold);
    Vector3 far = at + Vector3{5.6f, size.y, 5.2f};
    b.Cylinder(far, 1.2f, 1.2f, 1.4f, 8, kStone, kStone);
    b.Dome(far + Vector3{0, 1.4f, 0}, 1.3f, 1.6f, 8, 2, kCopper);
    for (float x : {3.0f, 6.0f})
        b.Flag(at + Vector3{x, size.y + 0.4f, -6.0f}, 2.6f, 0.7f, kIron, x > 4 ? kFireRed : kKiosk);
    b.Flag(at + Vector3{-6.4f, size.y + 0.4f, 2.0f}, 2.6f, 0.7f, kIron, kFireRed);
    // The street: lamps, a delivery van and its horse.
    for (float x : {-6.6f, 1.0f, 6.6f}) GasLamp(b, {x, kPlotTop, -7.2f}, 3.0f);
    for (float z : {-2.6f, 3.6f}) GasLamp(b, {-7.2f, kPlotTop, z}, 3.0f);
    b.Flag(at + Vector3{-6.4f, size.y + 0.4f, 5.0f}, 2.6f, 0.7f, kIron, kKiosk);
    b.Box({4.0f, kPlotTop + 0.4f, -7.0f}, {2.0f, 1.4f, 1.0f}, kKiosk, kCream);
    b.Box({2.4f, kPlotTop, -7.0f}, {1.0f, 1.0f, 0.4f}, kWood);
}

void CrystalPalace(MeshBuilder& b, const Lot& lot) {
    Street(b, lot);
    Paint glass(kGlass, lot.lit ? 0.55f : 0.15f);
    // The nave: stepped glass tiers along x, barrel-vaulted; the higher transept across it.
    b.Box({0, kPlotTop, 1.0f}, {15.6f, 3.4f, 11.0f}, glass, kIron);
    // These are glazing bars, not windows: twelve columns only 0.08 of a bay wide, at full height
    // and painted iron, over walls that are already glass.
    b.Windows({0, kPlotTop, 1.0f}, {15.6f, 3.4f, 11.0f}, 1, 12, 0, 3.4f, 0.08f, 1.0f, Paint(kIron));
    b.Box({0, kPlotTop + 3.4f, 1.0f}, {15.0f, 3.0f, 7.6f}, glass, kIron);
    b.Windows({0, kPlotTop + 3.4f, 1.0f}, {15.0f, 3.0f, 7.6f}, 1, 12, 0, 3.0f, 0.08f, 1.0f,
              Paint(kIron));
    {
        // The turn puts the vault's 7.6 length along z and its 15.0 span along x, which matches
        // the tier beneath it. The base of 6.4 is the two tiers' heights, 3.4 + 3.0.
        MeshBuilder::Frame f(b, {0, kPlotTop + 6.4f, 1.0f}, 90);
        GlassVault(b, {0, 0, 0}, 7.6f, 15.0f, 3.6f, 6, glass);
    }
    GlassVault(b, {0, kPlotTop + 6.4f, 1.0f}, 8.0f, 9.6f, 5.6f, 4, glass);
    b.Box({0, kPlotTop, -5.2f}, {4.0f, 6.4f, 1.4f}, glass, kIron);
    // The two water towers at the ends, the tallest points.
    for (float x : {-6.4f, 6.4f}) {
        Vector3 t{x, kPlotTop, 6.4f};
        // The shaft ends at lot.h - 2.0, the tank wraps its last 1.6, and the 2.0 high cone brings
        // the tower to lot.h.
        b.Cylinder(t, 0.9f, 0.8f, lot.h - kPlotTop - 2.0f, 8, kIronLight, kIron);
        b.Cylinder(t + Vector3{0, lot.h - kPlotTop - 3.6f, 0}, 1.3f, 1.3f, 1.6f, 8, kIron, kIron);
        b.Cone(t + Vector3{0, lot.h - kPlotTop - 2.0f, 0}, 1.2f, 2.0f, 8, kIron);
    }
    // The flags stand on the ridge of the higher vault: 6.4 + 5.6 = 12.0 above the plot.
    for (float x : {-3.0f, 3.0f}) b.Flag({x, kPlotTop + 12.0f, 1.0f}, 2.4f, 0.8f, kIron, kFireRed);
    for (float x : {-6.4f, 6.4f})
        b.Tree({x, kPlotTop, -6.4f}, 3.6f, TreeKind::Round, kGreen, kWood);
    b.Cylinder({0, kPlotTop, -6.8f}, 1.2f, 1.2f, 0.3f, 8, kStone, Paint(kWater, 0.3f));
}

// A catenary between two points, sagging by `sag`, as beam segments.
void Cable(MeshBuilder& b, Vector3 a, Vector3 c, float sag, int segs, float thick, const Paint& p) {
    // The factor 4t(1 - t) is 0 at both ends and 1 halfway, so the cable meets a and c exactly and
    // hangs by sag in the middle; a quarter of the way along it has dropped 0.75 of that. The drop
    // is measured from the straight line between the ends, which may differ in height. segs must
    // be at least 1 for anything to be drawn.
    Vector3 prev = a;
    for (int k = 1; k <= segs; ++k) {
        float t = static_cast<float>(k) / static_cast<float>(segs);
        Vector3 at = Vector3::LerpUnclamped(a, c, t) - Vector3{0, sag * 4 * t * (1 - t), 0};
        b.Beam(prev, at, thick, p);
        prev = at;
    }
}

void SuspensionBridge(MeshBuilder& b, const Lot& lot) {
    Plot(b, lot, Paint(kWater, 0.12f), kStoneDark);
    for (float side : {-1.0f, 1.0f})
        b.Box({0, kPlotTop, side * 7.0f}, {16.0f, 0.6f, 2.0f}, kCobble, kCobbleDark);
    // Two gothic stone towers carrying the cables; the deck hangs from them.
    const float deck = 4.6f;
    // The 1.6 held back is the height of the cones that cap the tower legs.
    float towerH = lot.h - kPlotTop - 1.6f;
    Paint window = Window(lot);
    for (float z : {-4.0f, 4.0f}) {
        for (float x : {-1.9f, 1.9f}) {
            b.Box({x, kPlotTop, z}, {1.2f, towerH, 1.6f}, kStone, kStoneDark);
            for (int k = 1; k < 4; ++k)
                b.Box({x, kPlotTop + towerH * 0.24f * static_cast<float>(k), z}, {1.3f, 0.3f, 1.7f},
                      kStoneDark);
        }
        b.Box({0, kPlotTop + towerH - 2.6f, z}, {5.0f, 2.6f, 1.6f}, kStone, kStoneDark);
        b.Box({0, kPlotTop + towerH * 0.45f, z}, {3.0f, 1.2f, 1.4f}, kStone, kStoneDark);
        b.Windows({0, kPlotTop + towerH - 2.6f, z}, {5.0f, 2.6f, 1.6f}, 1, 2, 0.3f, 2.0f, 0.3f,
                  0.85f, window, kFront | kBack, WindowShape::Arched);
        b.Windows({0, kPlotTop + towerH * 0.45f, z}, {3.0f, 1.2f, 1.4f}, 1, 1, 0.2f, 0.9f, 0.5f,
                  0.8f, window, kFront | kBack, WindowShape::Arched);
        for (float x : {-1.9f, 1.9f}) b.Cone({x, kPlotTop + towerH, z}, 0.8f, 1.6f, 4, kSlate, 45);
    }
    b.Box({0, kPlotTop + deck, 0}, {3.4f, 0.6f, 15.2f}, kIron, kCobble);
    b.Box({0, kPlotTop + deck + 0.6f, 0}, {3.6f, 0.5f, 15.2f}, kFireRed);
    b.Windows({0, kPlotTop + deck, 0}, {3.4f, 0.6f, 15.2f}, 1, 10, 0.1f, 0.4f, 0.5f, 1.0f,
              Paint(kIronLight), kLeft | kRight);
    float top = kPlotTop + towerH - 0.6f;
    for (float x : {-1.9f, 1.9f}) {
        // The sag is chosen so that the lowest point of the cable is 1.2 above the underside of
        // the deck. The parapet ends at 0.6 + 0.5 = 1.1, so the cable clears it by 0.1.
        float sag = top - kPlotTop - deck - 1.2f;
        Cable(b, {x, top, -4.0f}, {x, top, 4.0f}, sag, 10, 0.25f, kIron);
        Cable(b, {x, top, -4.0f}, {x, kPlotTop + deck + 0.8f, -7.4f}, 1.0f, 4, 0.25f, kIron);
        Cable(b, {x, top, 4.0f}, {x, kPlotTop + deck + 0.8f, 7.4f}, 1.0f, 4, 0.25f, kIron);
        for (int k = 1; k < 12; ++k) {
            float t = static_cast<float>(k) / 12;
            float z = -4.0f + 8.0f * t;
            // The hangers repeat Cable's formula with the same sag, and must keep doing so or they
            // will miss the cable. It is drawn in ten straight pieces, which stray from the curve
            // by at most a hundredth of the sag. The loop skips k = 0 and 12, where the towers
            // stand.
            float y = top - sag * 4 * t * (1 - t);
            b.Beam({x, y, z}, {x, kPlotTop + deck + 0.6f, z}, 0.08f, kIronLight);
        }
    }
    for (float z : {-6.0f, 6.0f}) {
        GasLamp(b, {-1.7f, kPlotTop + deck + 0.6f, z}, 1.6f);
        GasLamp(b, {1.7f, kPlotTop + deck + 0.6f, z}, 1.6f);
    }
    // Carriages crossing, steamers passing under.
    for (float z : {-2.0f, 1.6f}) {
        // The sign of z picks the lane and the colour. Each horse is 1.5 ahead towards -z, so both
        // carriages travel the same way.
        b.Box({z < 0 ? -0.7f : 0.7f, kPlotTop + deck + 1.1f, z}, {1.0f, 1.0f, 1.8f},
              z < 0 ? kKiosk : kFireRed, kIron);
        b.Box({z < 0 ? -0.7f : 0.7f, kPlotTop + deck + 1.1f, z - 1.5f}, {0.5f, 0.9f, 0.9f}, kWood);
    }
    for (float x : {-5.0f, 4.8f}) {
        MeshBuilder::Frame f(b, {x, kPlotTop - 0.1f, x < 0 ? 0.6f : -1.2f}, 0);
        b.Extrude({0, 0, 0}, {{-1.8f, 0.5f}, {-1.4f, 0}, {1.4f, 0}, {1.8f, 0.5f}}, 1.2f, kIron,
                  kWood);
        b.Box({0.3f, 0.5f, 0}, {1.4f, 0.6f, 0.8f}, kCream, kIron);
        Chimney(b, {-0.4f, 0.5f, 0}, 0.2f, 1.2f, kPlotTop + 4.0f);
    }
}

void IronTower(MeshBuilder& b, const Lot& lot) {
    Plot(b, lot, kGreen, kCobbleDark);
    // Four legs curve in as they rise, braced at every level; platforms at three heights.
    const int levels = 8;
    // The last 6.0 holds the cabin of 1.8, the lantern of 1.4 and an antenna of 2.8. The legs and
    // platforms are laid out between the plot and this level.
    float topY = lot.h - 6.0f;
    // This gives half the tower's width at height y: 7.1 at the foot, about 1.94 halfway up and
    // 0.5 at the top, so most of the narrowing happens low down. y must not pass topY, because a
    // negative base has no real power of 2.2.
    auto half = [&](float y) {
        float t = (y - kPlotTop) / (topY - kPlotTop);
        return 6.6f * std::pow(1.0f - t, 2.2f) + 0.5f;
    };
    for (int k = 0; k < levels; ++k) {
        float y0 = kPlotTop + (topY - kPlotTop) * static_cast<float>(k) / levels;
        float y1 = kPlotTop + (topY - kPlotTop) * static_cast<float>(k + 1) / levels;
        float h0 = half(y0), h1 = half(y1);
        // The beams thin from 0.9 at the lowest level to 0.41 at the eighth, and the bracing
        // scales with them.
        float thick = 0.9f - 0.07f * static_cast<float>(k);
        for (int c = 0; c < 4; ++c) {
            float sx = (c == 0 || c == 3) ? 1.0f : -1.0f, sz = (c < 2) ? 1.0f : -1.0f;
            b.Beam({sx * h0, y0, sz * h0}, {sx * h1, y1, sz * h1}, thick, kIronLight);
        }
        // Cross bracing on each face.
        for (int s = 0; s < 4; ++s) {
            // The crossed pair is written once, for the face at -z, and the frame turns it to the
            // other three. The inset changes from h0 to h1 within a level, so the braces lean in
            // with the legs and end at their corners.
            MeshBuilder::Frame f(b, {0, 0, 0}, 90.0f * static_cast<float>(s));
            b.Beam({-h0, y0, -h0}, {h1, y1, -h1}, thick * 0.35f, kIron);
            b.Beam({h0, y0, -h0}, {-h1, y1, -h1}, thick * 0.35f, kIron);
        }
    }
    // The arches between the legs at the foot, the three platforms, the lit top.
    for (int s = 0; s < 4; ++s) {
        MeshBuilder::Frame f(b, {0, 0, 0}, 90.0f * static_cast<float>(s));
        for (int k = 0; k < 4; ++k) {
            float a0 = engine::Mathf::PI * static_cast<float>(k) / 4,
                  a1 = engine::Mathf::PI * static_cast<float>(k + 1) / 4;
            b.Beam({4.8f * std::cos(a0), kPlotTop + 4.6f + 2.4f * std::sin(a0), -5.0f},
                   {4.8f * std::cos(a1), kPlotTop + 4.6f + 2.4f * std::sin(a1), -5.0f}, 0.35f,
                   kIron);
        }
    }
    for (float t : {0.2f, 0.45f}) {
        float y = kPlotTop + (topY - kPlotTop) * t;
        // The extra 0.5 makes the platform stick out past the legs at its own height. At t = 0.2
        // the legs are about 4.54 from the axis, so the platform reaches about 5.04.
        float hh = half(y) + 0.5f;
        b.Box({0, y, 0}, {2 * hh, 0.7f, 2 * hh}, kIron, kIronLight);
        b.Windows({0, y, 0}, {2 * hh, 0.7f, 2 * hh}, 1, 6, 0.1f, 0.5f, 0.6f, 0.8f, Window(lot));
    }
    b.Box({0, topY, 0}, {1.8f, 1.8f, 1.8f}, kIron, kIron);
    b.Windows({0, topY, 0}, {1.8f, 1.8f, 1.8f}, 1, 2, 0.4f, 1.0f, 0.6f, 0.8f, kLit);
    b.Cylinder({0, topY + 1.8f, 0}, 0.7f, 0.5f, 1.4f, 8, kIronLight, kGold);
    b.Antenna({0, topY + 3.2f, 0}, lot.h - topY - 3.2f, kIron, Paint(Rgb(255, 80, 60), 1.0f));
    for (Vector3 t : {Vector3{-6.6f, kPlotTop, -1.0f}, Vector3{6.6f, kPlotTop, 1.0f},
                      Vector3{1.0f, kPlotTop, -6.8f}})
        b.Tree(t, 3.0f, TreeKind::Round, Rgb(70, 120, 64), kWood);
}

// An airship, its nose towards +x, centred at c.
void Airship(MeshBuilder& b, Vector3 c, float len, float yaw) {
    MeshBuilder::Frame f(b, c, yaw);
    {
        // The scale stretches the unit sphere along its own y, and the turn then lays that axis
        // along x, so the hull is len long and 2 thick. This frame has its own scope so that the
        // gondola and fins are not stretched.
        MeshBuilder::Frame g(b, {0, 0, 0}, Quaternion::Euler(0, 0, -90), {1, len / 2, 1});
        b.Sphere({0, 0, 0}, 1.0f, 8, 6, Rgb(206, 210, 218));
    }
    b.Box({0, -1.5f, 0}, {len * 0.3f, 0.6f, 0.7f}, kIron, kIronLight);
    b.Windows({0, -1.5f, 0}, {len * 0.3f, 0.6f, 0.7f}, 1, 4, 0.15f, 0.35f, 0.6f, 0.9f, kLit,
              kFront | kBack);
    b.Extrude({-len / 2 + 0.6f, -0.1f, 0}, {{0, 0}, {1.6f, 0}, {0, 1.5f}}, 0.12f, kFireRed,
              kFireRed);
    {
        // The same drawing plane turned by 90 degrees gives the horizontal tail fins. Both sets
        // start 0.6 in from the tail, where the hull has some thickness to hold them.
        MeshBuilder::Frame g(b, {-len / 2 + 0.6f, 0, 0}, Quaternion::Euler(90, 0, 0));
        b.Extrude({0, 0, 0}, {{0, -1.3f}, {1.6f, 0}, {0, 1.3f}}, 0.12f, kFireRed, kFireRed);
    }
}

// A lattice mooring mast, its top at base.y + h.
void MooringMast(MeshBuilder& b, Vector3 base, float h, float w) {
    const int levels = 6;
    for (int k = 0; k < levels; ++k) {
        float y0 = h * static_cast<float>(k) / levels, y1 = h * static_cast<float>(k + 1) / levels;
        // The half-width shrinks in a straight line to 0.4 of w at the top: 1.5 at the foot
        // becomes 0.6. Each level starts at the width where the one below ended, so the corner
        // beams join up.
        float w0 = w * (1 - 0.6f * y0 / h), w1 = w * (1 - 0.6f * y1 / h);
        for (int c = 0; c < 4; ++c) {
            float sx = (c == 0 || c == 3) ? 1.0f : -1.0f, sz = (c < 2) ? 1.0f : -1.0f;
            b.Beam(base + Vector3{sx * w0, y0, sz * w0}, base + Vector3{sx * w1, y1, sz * w1}, 0.3f,
                   kFireRed);
        }
        // The bracing is lighter than on the iron tower: one diagonal per level, on two adjoining
        // faces.
        for (int s = 0; s < 2; ++s) {
            MeshBuilder::Frame f(b, base, 90.0f * static_cast<float>(s));
            b.Beam({-w0, y0, -w0}, {w1, y1, -w1}, 0.14f, kIron);
        }
    }
    b.Cylinder(base + Vector3{0, h - 0.6f, 0}, w * 0.7f, w * 0.5f, 0.6f, 6, kIron, kGold);
}

void AirshipHarbour(MeshBuilder& b, const Lot& lot) {
    Street(b, lot);
    // The terminal hall, two mooring masts, an airship docked at each.
    Vector3 hall{-1.6f, kPlotTop, -3.6f}, size{9.4f, 4.6f, 5.2f};
    b.Box(hall, size, kStone, kStoneDark);
    b.Windows(hall, size, 1, 6, 1.2f, 2.6f, 0.45f, 0.8f, Window(lot), kAllSides,
              WindowShape::Arched);
    GlassVault(b, hall + Vector3{0, size.y, 0}, size.x, size.z, 2.0f, 5, Paint(kGlass, 0.3f));
    // The taller mast stops 0.6 short of lot.h and its beacon fills the gap. The second is 12
    // lower, which keeps the two airships at separate heights.
    float mastA = lot.h, mastB = lot.h - 12.0f;
    MooringMast(b, {4.6f, kPlotTop, 4.4f}, mastA - kPlotTop - 0.6f, 1.5f);
    b.Antenna({4.6f, mastA - 0.6f, 4.4f}, 0.6f, kIron, Paint(Rgb(255, 80, 60), 1.0f));
    MooringMast(b, {-4.6f, kPlotTop, 3.6f}, mastB - kPlotTop, 1.3f);
    // At length 8 the nose reaches 0.6 + 4.0 = 4.6, the x of the first mast. The second ship is
    // turned across and lies short of its mast, so a separate beam bridges that gap.
    Airship(b, {0.6f, mastA - 3.4f, 4.4f}, 8.0f, 0);
    Airship(b, {-4.6f, mastB - 2.4f, -0.8f}, 7.0f, 90);
    b.Beam({-4.6f, mastB - 0.6f, 3.6f}, {-4.6f, mastB - 1.6f, 2.6f}, 0.15f, kIron);
    GasLamp(b, {-6.6f, kPlotTop, -6.8f}, 3.0f);
    GasLamp(b, {4.6f, kPlotTop, -6.8f}, 3.0f);
}

// A toothed gear wheel in the x–y plane, centred at c, facing −z.
void Gear(MeshBuilder& b, Vector3 c, float r, float thick, int teeth, const Color& col, float yaw) {
    // As with the station's dials, the tip comes before the yaw, so the wheel first faces -z and
    // is then swung to the wanted side. Inside this frame y is the wheel's axle, and the teeth are
    // laid out in x and z.
    MeshBuilder::Frame f(b, c, Quaternion::Euler(0, yaw, 0) * Quaternion::Euler(-90, 0, 0));
    b.Cylinder({0, -thick / 2, 0}, r, r, thick, teeth, col, Shade(col, 1.15f));
    b.Cylinder({0, thick / 2, 0}, r * 0.3f, r * 0.3f, thick * 0.4f, 6, kGold, kGold);
    for (int k = 0; k < teeth; ++k) {
        float a = (360.0f * static_cast<float>(k) / static_cast<float>(teeth)) * kDeg;
        // The minus on the sine matches the direction in which a frame's yaw turns the x axis, so
        // each tooth points straight out from the hub. At r + 0.2 the 0.5 long tooth starts 0.05
        // inside the rim and stays attached.
        MeshBuilder::Frame g(b, {(r + 0.2f) * std::cos(a), -thick / 2, -(r + 0.2f) * std::sin(a)},
                             a / kDeg);
        b.Box({0, 0, 0}, {0.5f, thick, 0.45f}, col);
    }
}

void TowerOfIndustry(MeshBuilder& b, const Lot& lot) {
    Street(b, lot);
    Paint window = Window(lot);
    // Stacked works, each narrower: brick halls, iron frames, chimneys and gears on the faces.
    struct Tier {
        float w, h;
        // A pointer to one of the palette constants, which outlive this local table.
        const Color* c;
    } tiers[] = {{14.4f, 9.0f, &kBrick},
                 {11.0f, 9.0f, &kIron},
                 {8.4f, 9.0f, &kBrickSoot},
                 {6.0f, 8.0f, &kIronLight},
                 {4.2f, 6.0f, &kIron}};
    // A running floor level: each tier adds its height and a 0.4 cornice. The tiers start 0, 9.4,
    // 18.8, 28.2 and 36.6 above the plot, and y ends at 43.0, where the crown stands.
    float y = kPlotTop;
    int tierNo = 0;
    for (const Tier& t : tiers) {
        Vector3 at{0, y, 0.6f};
        b.Box(at, {t.w, t.h, t.w}, *t.c, kIron);
        // The window columns follow the width and are rounded down: 11.0 / 1.6 = 6.875 gives 6,
        // and the 4.2 wide top tier gets 2.
        b.Windows(at, {t.w, t.h, t.w}, 2, static_cast<int>(t.w / 1.6f), 1.0f, t.h / 2.2f, 0.4f,
                  0.55f, window);
        b.Box(at + Vector3{0, t.h, 0}, {t.w + 0.4f, 0.4f, t.w + 0.4f}, kGold, kIron);
        // Pistons up the corners, a gear on the front and side of this tier.
        for (float s : {-1.0f, 1.0f})
            b.Cylinder(at + Vector3{s * (t.w / 2 + 0.3f), 0, -t.w / 2 - 0.3f}, 0.35f, 0.35f, t.h, 6,
                       kIronLight, kGold);
        // The fifth and narrowest tier gets no gears.
        if (tierNo < 4) {
            Gear(b, at + Vector3{t.w * 0.2f, t.h * 0.55f, -t.w / 2 - 0.2f}, t.h * 0.3f, 0.35f, 10,
                 kIronLight, 0);
            Gear(b, at + Vector3{-t.w / 2 - 0.2f, t.h * 0.5f, -t.w * 0.15f}, t.h * 0.25f, 0.35f, 8,
                 kGold, 90);
        }
        y += t.h + 0.4f;
        ++tierNo;
    }
    // Chimneys from the lower tiers, smoke trailing; the crown of gears and its beacon.
    Chimney(b, {4.6f, kPlotTop + 9.4f, 4.6f}, 0.8f, 12.0f, kPlotTop + 27.0f);
    Chimney(b, {-4.2f, kPlotTop + 18.8f, 4.0f}, 0.7f, 9.0f, kPlotTop + 34.0f);
    Chimney(b, {3.6f, kPlotTop + 28.2f, -2.4f}, 0.5f, 6.0f, kPlotTop + 38.0f);
    Vector3 crown{0, y, 0.6f};
    float cr = 2.6f;
    Gear(b, crown + Vector3{0, cr + 0.3f, 0}, cr, 0.6f, 12, kGold, 45);
    // The column stops at lot.h - 1.0, and the beacon, centred at lot.h - 0.7 with a half-height
    // of 0.7, overlaps it and peaks at lot.h.
    b.Cylinder(crown, 1.2f, 0.8f, lot.h - y - 1.0f, 8, kIron, kGold);
    b.Octa({0, lot.h - 0.7f, 0.6f}, {0.6f, 0.7f, 0.6f}, Paint(Rgb(255, 190, 90), 1.0f));
}

}  // namespace

// The two lists run in parallel, sixteen numbers and sixteen builders, both from the smallest
// building to the largest. Inserting, removing or reordering an entry in one needs the same change
// in the other.
const Theme kSteamCity = {
    {4.0f, 6.0f, 6.5f, 10.0f, 10.5f, 14.0f, 14.5f, 15.0f, 19.0f, 22.0f, 24.0f, 27.0f, 33.0f, 45.0f,
     47.0f, 60.0f},
    {NewspaperKiosk, BrickRowHouse, CornerPub, TenementBlock, FireStation, TextileMill, Gasworks,
     TramDepot, GrandHotel, CentralStation, DepartmentStore, CrystalPalace, SuspensionBridge,
     IronTower, AirshipHarbour, TowerOfIndustry},
};

}  // namespace art
