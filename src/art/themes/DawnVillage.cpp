// Dawn Village: the river settlement of the first era. Mud, reeds, timber and standing
// stone on grass; from the hillfort on, fires and lit doorways glow.
#include <cmath>

#include "art/Theme.h"

namespace art {

namespace {

// One palette serves all the buildings, so changing a tone here recolours every builder that uses
// it. Light and dark variants are often passed as a pair to one call, as with kMud and kMudLight,
// to give a shape's top a different tone from its sides.
const Color kMud = Rgb(170, 114, 76);
const Color kMudLight = Rgb(200, 152, 106);
const Color kMudDark = Rgb(136, 88, 58);
const Color kReed = Rgb(222, 188, 106);
const Color kReedDark = Rgb(186, 148, 74);
const Color kWood = Rgb(128, 88, 54);
const Color kWoodDark = Rgb(92, 62, 40);
const Color kStone = Rgb(152, 148, 140);
const Color kStoneLight = Rgb(186, 182, 170);
const Color kStoneDark = Rgb(118, 114, 108);
const Color kGrass = Rgb(120, 156, 78);
const Color kGrassDark = Rgb(92, 128, 60);
const Color kEarth = Rgb(164, 124, 88);
const Color kWater = Rgb(80, 150, 200);
const Color kOchre = Rgb(190, 78, 46);
const Color kYellow = Rgb(222, 170, 64);
const Color kSmoke = Rgb(228, 226, 220);
const Color kDoor = Rgb(58, 38, 26);
// Flames use kFire, and apart from the lake palace's lamps they are painted with it whatever
// lot.lit says. kEmber is for doors and windows, and is chosen only when lot.lit is set; otherwise
// those openings get kDoor.
const Paint kFire(Rgb(255, 168, 56), 1.0f);
const Paint kEmber(Rgb(255, 200, 110), 0.8f);

// The trigonometric functions need radians, while frame yaws and Euler angles are in degrees.
// Multiply by kDeg before std::cos or std::sin, and divide by it to bring the result of std::atan2
// back to degrees.
constexpr float kDeg = engine::Mathf::Deg2Rad;

// The builders lay their ground first and then stand things on it at height kPlotTop. Shapes that
// must end at the lot's height therefore subtract kPlotTop, or their own base, from lot.h.
void GrassPlot(MeshBuilder& b, const Lot& lot) { Plot(b, lot, kGrass, kGrassDark); }
void EarthPlot(MeshBuilder& b, const Lot& lot) { Plot(b, lot, kEarth, kMudDark); }

// A round hut: mud wall and a reed cone, top at base + h.
void Hut(MeshBuilder& b, Vector3 base, float r, float h, const Paint& door) {
    // The wall takes 40 percent of the height and the cone starts at 90 percent of the wall, so
    // the reed overlaps the mud and no gap shows. For h = 5 the wall is 2.0 tall, the cone starts
    // at 1.8 and is 3.2 high, which puts its tip exactly at 5.
    float wall = h * 0.4f;
    b.Cylinder(base, r, r * 0.95f, wall, 7, kMud, kMud);
    b.Cone(base + Vector3{0, wall * 0.9f, 0}, r * 1.3f, h - wall * 0.9f, 7, kReed, 12.0f);
    // The door is a thin slab set almost at the wall's radius on the −z side, which is the front
    // of the plot. It scales with r and the wall height, so small huts get small doors.
    b.Box(base + Vector3{0, 0, -r * 0.97f}, {r * 0.45f, wall * 0.75f, 0.1f}, door);
}

// A standing stone, a little irregular, turned by yaw.
void Stone(MeshBuilder& b, Vector3 base, float w, float h, float yaw, const Color& c) {
    // Two random draws are taken for a stone, its turn first and its lean second. They apply even
    // when the caller passes yaw 0, so stones given the same yaw still differ. The turn stays
    // within 8 degrees either way.
    MeshBuilder::Frame f(b, base, yaw + b.Random().Range(-8.0f, 8.0f));
    // The lean shifts the top sideways by at most 12 percent of the width, so a narrow stone is
    // not bent further in proportion than a broad one.
    float lean = b.Random().Range(-0.12f, 0.12f) * w;
    b.Taper({0, 0, 0}, {w, w * 0.7f}, {w * 0.75f, w * 0.5f}, h, c, Shade(c, 1.12f), {lean, 0});
}

// A fire on a stick or in a bowl.
void Torch(MeshBuilder& b, Vector3 base, float h) {
    b.Box(base, {0.18f, h, 0.18f}, kWoodDark);
    // The flame is centred 0.25 above the stick and reaches 0.4 each way, so it dips 0.15 into the
    // wood instead of floating. A torch thus ends 0.65 above the h it is given.
    b.Octa(base + Vector3{0, h + 0.25f, 0}, {0.28f, 0.4f, 0.28f}, kFire);
}

// A dug-out canoe lying at base, turned by yaw.
void Canoe(MeshBuilder& b, Vector3 base, float len, float yaw) {
    // The profile below is drawn along the frame's own x axis, so yaw 0 lays the canoe along x.
    // Both ends rise 0.35 over the last 0.6 of the length, which means len has to be more than 1.2
    // for the flat bottom to exist.
    MeshBuilder::Frame f(b, base, yaw);
    b.Extrude({0, 0, 0},
              {{-len / 2, 0.35f}, {-len / 2 + 0.6f, 0}, {len / 2 - 0.6f, 0}, {len / 2, 0.35f}},
              0.7f, kWoodDark, kWood);
}

// A fire pit: a ring of stones round the flames.
void FirePit(MeshBuilder& b, Vector3 base, float r) {
    b.Cylinder(base, r, r * 0.9f, 0.3f, 6, kStoneDark, kDoor);
    b.Octa(base + Vector3{0, 0.6f, 0}, {r * 0.5f, 0.5f, r * 0.5f}, kFire);
}

// The hut's height is what remains of lot.h above the plot, so the tip of its cone lands at lot.h.
// The pot and the bench have fixed sizes and do not grow with the lot.
void ReedHut(MeshBuilder& b, const Lot& lot) {
    GrassPlot(b, lot);
    Hut(b, {0.2f, kPlotTop, 0.3f}, 1.6f, lot.h - kPlotTop, kDoor);
    b.Cylinder({-1.9f, kPlotTop, -1.6f}, 0.32f, 0.24f, 0.5f, 6, kOchre, kMudDark);
    b.Box({1.9f, kPlotTop, -1.8f}, {0.9f, 0.25f, 0.5f}, kWood);
}

// The ground floor has a fixed size, and the room on the roof takes up whatever height is left.
// That needs lot.h to be more than 2.9 above kPlotTop, which is the house's 2.6 plus the 0.3 roof
// slab.
void MudBrickHouse(MeshBuilder& b, const Lot& lot) {
    EarthPlot(b, lot);
    // Size and position are kept in variables because the openings are placed relative to the same
    // box. Passing different values to Opening would detach the door and windows from the wall.
    Vector3 size{4.0f, 2.6f, 3.6f};
    Vector3 at{0, kPlotTop, 0.4f};
    b.Box(at, size, kMud, kMudLight);
    b.Opening(at, size, kFront, -0.6f, 0.8f, 1.5f, kDoor);
    b.Opening(at, size, kFront, 1.1f, 0.6f, 0.5f, kDoor, WindowShape::Rect, 1.3f);
    b.Opening(at, size, kLeft, 0.6f, 0.6f, 0.5f, kDoor, WindowShape::Rect, 1.3f);
    // Roof beams poke out of the wall, and a little room stands on the roof.
    for (float x : {-1.4f, 1.0f}) b.Beam({x, 2.6f, -1.3f}, {x, 2.6f, -1.8f}, 0.16f, kWood);
    float roof = kPlotTop + size.y;
    // The room stops 0.3 short of lot.h and the slab on the next line fills that gap, overhanging
    // by 0.1 on each side. Both lines must use the same 0.3.
    b.Box({0.8f, roof, 1.1f}, {1.9f, lot.h - roof - 0.3f, 1.7f}, kMud, kMudLight);
    b.Box({0.8f, lot.h - 0.3f, 1.1f}, {2.1f, 0.3f, 1.9f}, kMudDark, kMudLight);
    // The front wall is at z = 0.4 − 1.8 = −1.4, so the ladder's upper end at −1.45 rests just
    // outside it. It rises 0.6 past the roof edge, as a ladder does when it is climbed onto a
    // roof.
    b.Ladder({-1.3f, kPlotTop, -2.5f}, {-1.3f, roof + 0.6f, -1.45f}, 0.6f, 2, kWoodDark);
    b.Cylinder({2.6f, kPlotTop, -2.4f}, 0.3f, 0.22f, 0.55f, 5, kOchre, kMudDark);
}

// The kiln and chimney have fixed heights, and it is the smoke that stretches to reach lot.h.
void PottersKiln(MeshBuilder& b, const Lot& lot) {
    EarthPlot(b, lot);
    Vector3 kiln{-1.4f, kPlotTop, 1.0f};
    b.Dome(kiln, 1.9f, 2.3f, 8, 3, kMud);
    b.Box(kiln + Vector3{0, 0, -1.85f}, {0.9f, 0.9f, 0.2f}, Paint(Rgb(220, 110, 50), 0.5f));
    // This must match the chimney built below: it starts 1.9 up the dome and is 1.3 tall, which
    // gives 3.2. If either number changes, change this one as well, or the smoke will start inside
    // the chimney or above it.
    float chimneyTop = kPlotTop + 3.2f;
    b.Cylinder(kiln + Vector3{0, 1.9f, 0}, 0.45f, 0.36f, 1.3f, 6, kMudDark, kDoor);
    b.Smoke({kiln.x, chimneyTop, kiln.z}, lot.h - chimneyTop, 3, kSmoke);
    // The open workshop: four posts under a sloping reed roof, pots set out to dry.
    for (float x : {0.6f, 3.4f})
        for (float z : {-2.8f, 0.2f})
            b.Beam({x, kPlotTop, z}, {x, kPlotTop + (z > 0 ? 2.4f : 1.9f), z}, 0.2f, kWood);
    {
        // The back posts are 2.4 high and the front ones 1.9, a rise of 0.5 over 3.0 of depth, or
        // about 9.5 degrees, which the tilt of 10 follows. The roof is centred between the posts
        // at x = 2.0, z = −1.3. The braces end the frame, so the pots after it are placed in plot
        // coordinates again.
        MeshBuilder::Frame f(b, {2.0f, kPlotTop + 2.1f, -1.3f}, Quaternion::Euler(-10, 0, 0));
        b.Box({0, 0, 0}, {3.6f, 0.2f, 3.8f}, kReedDark, kReed);
    }
    b.Cylinder({2.0f, kPlotTop, -1.2f}, 0.5f, 0.5f, 0.5f, 6, kWoodDark, kWood);
    for (int k = 0; k < 3; ++k)
        b.Cylinder({-2.8f + 0.8f * static_cast<float>(k), kPlotTop, -3.2f}, 0.3f, 0.2f, 0.55f, 5,
                   k % 2 ? kOchre : kMudLight, kMudDark);
}

// Everything above the stilts is stacked on deck, and the reed cone takes the height that is left.
// The deck, basket and overlap use 5.0 from the ground, so for lot.h = 7.5 the cone is 2.5 tall.
void StiltGranary(MeshBuilder& b, const Lot& lot) {
    GrassPlot(b, lot);
    // This is a height above zero and not above the plot, so the stilts have to subtract kPlotTop
    // to end exactly under the deck.
    float deck = 3.0f;
    for (int k = 0; k < 4; ++k) {
        // Starting at 45 degrees puts the four feet at the corners of a square, about 1.2 out
        // along x and along z, and leaves the front middle free for the ladder.
        float a = (45.0f + 90.0f * static_cast<float>(k)) * kDeg;
        Vector3 foot{1.7f * std::cos(a), kPlotTop, 1.7f * std::sin(a)};
        b.Beam(foot, foot + Vector3{0, deck - kPlotTop, 0}, 0.3f, kWood);
    }
    // An eight-sided shape repeats every 45 degrees, so a twist of 22.5 moves its flat sides to
    // where its corners would be. The roof cone has the same twist so that its edges line up with
    // the deck.
    b.Cylinder({0, deck, 0}, 2.4f, 2.4f, 0.3f, 8, kWoodDark, kWood, 22.5f);
    b.Cylinder({0, deck + 0.3f, 0}, 1.8f, 1.95f, 1.9f, 8, kReedDark, kReedDark);
    // The basket ends at deck + 2.2 and the cone begins at deck + 2.0, so the roof covers the rim.
    b.Cone({0, deck + 2.0f, 0}, 2.7f, lot.h - deck - 2.0f, 8, kReed, 22.5f);
    b.Ladder({0, kPlotTop, -3.6f}, {0, deck + 0.3f, -2.3f}, 0.7f, 3, kWoodDark);
    b.Box({-3.2f, kPlotTop, 2.6f}, {1.0f, 0.7f, 0.8f}, kMudLight);
    b.Box({-3.0f, kPlotTop, 1.5f}, {0.8f, 0.6f, 0.7f}, kReedDark);
    b.Fence({3.8f, kPlotTop, -3.8f}, {3.8f, kPlotTop, 3.8f}, 3, 0.9f, kWoodDark);
    b.Tree({-3.4f, kPlotTop, -3.2f}, 2.6f, TreeKind::Round, kGrassDark, kWood);
}

// The house has a fixed size and only the totem pole follows lot.h. The crossed roof ends reach
// 7.4 above the plot, so the pole stands above the house only while lot.h exceeds that height.
void Longhouse(MeshBuilder& b, const Lot& lot) {
    GrassPlot(b, lot);
    Vector3 at{0.4f, kPlotTop, 0.8f};
    Vector3 walls{8.2f, 2.2f, 3.8f};
    b.Box(at, walls, kWood);
    b.Opening(at, walls, kFront, 0, 1.0f, 1.7f, kDoor);
    b.Opening(at, walls, kLeft, 0, 0.9f, 1.5f, kDoor);
    // The eaves sit 0.2 below the top of the 2.2 wall, which sinks the wall into the roof and
    // hides the joint.
    float eaves = kPlotTop + 2.0f, ridge = eaves + 4.4f;
    b.Gable({at.x, eaves, at.z}, 9.2f, 5.2f, ridge - eaves, kReed, kWoodDark);
    b.Beam({at.x - 4.7f, ridge, at.z}, {at.x + 4.7f, ridge, at.z}, 0.4f, kReedDark);
    for (float x : {at.x - 4.65f, at.x + 4.65f}) {
        // Two beams leaning opposite ways form the crossed horns of a gable end. They meet about
        // 0.1 above the ridge, and their tips stand 1.0 above it. The x positions lie just past
        // the 9.2 long roof, whose half length is 4.6, so the horns are not buried in the reed.
        b.Beam({x, ridge - 0.9f, at.z - 0.8f}, {x, ridge + 1.0f, at.z + 0.7f}, 0.22f, kWoodDark);
        b.Beam({x, ridge - 0.9f, at.z + 0.8f}, {x, ridge + 1.0f, at.z - 0.7f}, 0.22f, kWoodDark);
    }
    // The clan's totem pole is the tallest thing in the village.
    Vector3 pole{-4.0f, kPlotTop, -3.9f};
    // Four equal bands divide the height above the plot, so the pole ends at lot.h. The count
    // here, the size of bands and the loop limit must stay the same.
    float seg = (lot.h - kPlotTop) / 4;
    const Color bands[4] = {kWoodDark, kOchre, kWood, kYellow};
    for (int k = 0; k < 4; ++k)
        b.Box(pole + Vector3{0, seg * static_cast<float>(k), 0}, {0.8f, seg, 0.8f}, bands[k]);
    // At 2.6 segments up, the crosspiece falls within the third band, and it follows the pole when
    // the lot's height changes.
    b.Box(pole + Vector3{0, seg * 2.6f, 0}, {2.2f, 0.35f, 0.5f}, kOchre);
    b.Cylinder({3.0f, kPlotTop, -3.8f}, 0.7f, 0.7f, 0.25f, 6, kStoneDark, kDoor);
    for (int k = 0; k < 3; ++k)
        b.Beam({-1.6f, kPlotTop + 0.2f + 0.35f * static_cast<float>(k), -3.9f},
               {0.6f, kPlotTop + 0.2f + 0.35f * static_cast<float>(k), -3.9f}, 0.32f, kWood);
    // A drying rack of fish by the door, a canoe drawn up beside the house.
    b.Fence({1.6f, kPlotTop, -4.4f}, {4.4f, kPlotTop, -4.4f}, 2, 1.5f, kWoodDark);
    Canoe(b, {-0.6f, kPlotTop, 4.6f}, 3.6f, 0);
    b.Tree({4.6f, kPlotTop, 4.4f}, 2.6f, TreeKind::Conifer, kGrassDark, kWood);
}

// The ring is laid out by angle, with −90 degrees at the front, and the gate takes the place of
// stone 0 there. Only the gate reaches lot.h; the ring stones draw their heights from a fixed
// range.
void StoneCircle(MeshBuilder& b, const Lot& lot) {
    GrassPlot(b, lot);
    const int stones = 12;
    // Counting from 1 leaves the front position empty for the gate. With 4 and 5 also skipped,
    // nine stones are placed.
    for (int k = 1; k < stones; ++k) {
        // The fourth and fifth stones make way for the great trilithon.
        if (k == 4 || k == 5) continue;
        // Steps are 30 degrees, so stones 4 and 5 would stand at 30 and 60 degrees. The trilithon
        // stands at 45, midway between them.
        float a = (-90.0f + 360.0f * static_cast<float>(k) / stones) * kDeg;
        Vector3 at{4.5f * std::cos(a), kPlotTop, 4.5f * std::sin(a)};
        // The yaw works out as 90 minus the stone's angle, which turns its broad side along the
        // ring. At angle 0 it is 90, and at 45 it is 45, the value written out for the trilithon's
        // frame.
        Stone(b, at, 1.0f, b.Random().Range(4.6f, 5.8f), -std::atan2(at.z, at.x) / kDeg + 90,
              kStone);
    }
    // The lintel gate stands where the twelfth stone would.
    float gate = lot.h - 0.9f;
    for (float x : {-1.2f, 1.2f})
        b.Taper({x, kPlotTop, -4.5f}, {1.2f, 1.0f}, {1.0f, 0.85f}, gate - kPlotTop, kStone,
                kStoneLight);
    b.Box({0, gate, -4.5f}, {3.8f, 0.9f, 1.1f}, kStoneDark, kStoneLight);
    // Just inside the ring across from it the great trilithon, its uprights the broadest
    // stones of all, frames the midsummer sunrise.
    {
        MeshBuilder::Frame f(
            b, {3.9f * std::cos(45.0f * kDeg), kPlotTop, 3.9f * std::sin(45.0f * kDeg)}, 45);
        // The uprights end 0.6 below the gate's own, and since both lintels are 0.9 thick the
        // trilithon stays 0.6 lower than the gate. Inside this frame y counts from the plot's
        // surface, which is why kPlotTop is subtracted here and left out of the positions below.
        const float uprights = gate - kPlotTop - 0.6f;
        for (float x : {-1.3f, 1.3f})
            b.Taper({x, 0, 0}, {1.5f, 1.2f}, {1.25f, 1.0f}, uprights, kStone, kStoneLight);
        b.Box({0, uprights, 0}, {4.3f, 0.9f, 1.3f}, kStoneDark, kStoneLight);
    }
    b.Box({0, kPlotTop, 0}, {2.2f, 0.7f, 1.2f}, kStoneLight);
    b.Octa({1.6f, kPlotTop + 0.3f, 1.9f}, {0.5f, 0.35f, 0.45f}, kStoneDark);
    // Small stones ring the altar; fires burn either side of the gate.
    for (int k = 0; k < 7; ++k) {
        float a = (360.0f / 7 * static_cast<float>(k)) * kDeg;
        Stone(b, {2.2f * std::cos(a), kPlotTop, 2.2f * std::sin(a)}, 0.45f, 0.7f, 0, kStoneLight);
    }
    for (float x : {-3.0f, 3.0f}) FirePit(b, {x, kPlotTop, -5.4f}, 0.5f);
    b.Tree({-5.0f, kPlotTop, 4.8f}, 3.4f, TreeKind::Round, kGrassDark, kWood);
}

// A palisade run along x from x0 to x1: pointed logs side by side.
void Palisade(MeshBuilder& b, float x0, float x1, float z, float h) {
    const float d = 0.75f;
    // The cast drops any part of a log, and the remainder stays open at the x1 end. A run of 4.2
    // gives 4.2 / 0.75 = 5.6, so five logs are placed. A run shorter than one log places none.
    int logs = static_cast<int>((x1 - x0) / d);
    for (int k = 0; k < logs; ++k) {
        float x = x0 + d * (static_cast<float>(k) + 0.5f);
        // Odd logs stand 0.25 higher for an uneven top. With the 0.6 point added, the tallest ends
        // 0.85 above h.
        float lh = h + (k % 2 ? 0.25f : 0);
        b.Cylinder({x, kPlotTop, z}, d * 0.55f, d * 0.55f, lh, 4, kWood, kWood, 45);
        b.Cone({x, kPlotTop + lh, z}, d * 0.55f, 0.6f, 4, kWoodDark, 45);
    }
}

// A lookout tower on four posts: platform, railing, pointed roof; top at base.y + h.
void Lookout(MeshBuilder& b, Vector3 base, float w, float h) {
    // The deck is at 62 percent of the height, and the roof gets what is left after 1.3 for floor
    // and railing. For h = 11 the deck is at 6.82, the roof starts at 8.12 and is 2.88 tall. The
    // remaining 38 percent must exceed 1.3, so h has to be greater than about 3.4.
    float deck = h * 0.62f;
    for (float x : {-w / 2, w / 2})
        for (float z : {-w / 2, w / 2})
            b.Beam(base + Vector3{x, 0, z}, base + Vector3{x * 0.8f, deck + 1.3f, z * 0.8f}, 0.32f,
                   kWood);
    b.Box(base + Vector3{0, deck, 0}, {w + 0.4f, 0.3f, w + 0.4f}, kWoodDark, kWood);
    b.Box(base + Vector3{0, deck + 0.3f, 0}, {w + 0.4f, 0.9f, w + 0.4f}, kWood, kWoodDark);
    b.Cone(base + Vector3{0, deck + 1.3f, 0}, w * 0.95f, h - deck - 1.3f, 4, kReed, 45);
}

// Two palisade runs leave an opening from x = −2 to 2, with a lookout on either side. The lookouts
// take the height above the plot and so reach lot.h, while the wall keeps its height of 4.
void PalisadeGate(MeshBuilder& b, const Lot& lot) {
    EarthPlot(b, lot);
    float wall = 4.0f, z = -2.2f;
    Palisade(b, -6.2f, -2.0f, z, wall);
    Palisade(b, 2.0f, 6.2f, z, wall);
    Lookout(b, {-2.9f, kPlotTop, z + 0.1f}, 1.9f, lot.h - kPlotTop);
    Lookout(b, {2.9f, kPlotTop, z + 0.1f}, 1.9f, lot.h - kPlotTop);
    b.Box({0, kPlotTop + wall - 0.4f, z}, {4.2f, 0.6f, 0.7f}, kWoodDark);
    // This single door leaf covers the left half of the opening, from x = −1.85 to −0.05. It
    // stands 0.6 behind the wall line, and the right half is left open as the way in.
    b.Box({-0.95f, kPlotTop, z + 0.6f}, {1.8f, 3.2f, 0.25f}, kWoodDark);
    Hut(b, {-3.2f, kPlotTop, 3.4f}, 1.7f, 5.4f, kDoor);
    Hut(b, {2.6f, kPlotTop, 3.0f}, 1.9f, 6.0f, kDoor);
}

// The mound has a fixed profile of radius and height pairs, and the standing stone on its crown
// makes up the rest of lot.h.
void AncestorMound(MeshBuilder& b, const Lot& lot) {
    GrassPlot(b, lot);
    const float top = 6.0f;
    b.Lathe({0, kPlotTop, 0.6f},
            {{5.4f, 0}, {5.1f, 1.4f}, {4.4f, 3.0f}, {3.2f, 4.4f}, {1.8f, 5.5f}, {0.6f, top}}, 11,
            {kGrass, kGrass, kGrassDark, kGrass}, true, 0, 0.05f);
    // The stone doorway faces the river; the ancestors' stone crowns the mound.
    Vector3 door{0, kPlotTop, -4.4f};
    for (float x : {-0.9f, 0.9f})
        b.Box(door + Vector3{x, 0, 0}, {0.55f, 2.3f, 1.6f}, kStone, kStoneLight);
    b.Box(door + Vector3{0, 2.3f, 0}, {2.5f, 0.5f, 1.8f}, kStoneDark, kStoneLight);
    // The dark slab lies 0.25 behind the fronts of the side stones, which makes the doorway look
    // deep. Its face is still 0.15 in front of the mound's foot at z = −4.8, so the grass does not
    // cover it.
    b.Box(door + Vector3{0, 0, -0.5f}, {1.3f, 2.25f, 0.1f}, kDoor);
    // The stone starts 0.6 below the crown so that it looks planted, and its height gets the same
    // 0.6 back so that it still ends at lot.h. Change both together.
    b.Taper({0, kPlotTop + top - 0.6f, 0.6f}, {1.1f, 0.9f}, {0.6f, 0.5f},
            lot.h - top - kPlotTop + 0.6f, kStone, kStoneLight);
    for (int k = 0; k < 12; ++k) {
        // Starting at 15 degrees puts stones at 255 and 285 but none at 270, so the line to the
        // door stays open. The fire pit stands in that gap.
        float a = (15.0f + 30.0f * static_cast<float>(k)) * kDeg;
        Stone(b, {6.2f * std::cos(a), kPlotTop, 6.2f * std::sin(a)}, 0.6f,
              b.Random().Range(1.2f, 1.9f), 0, kStoneLight);
    }
    // A stone table for the offerings, urns and a fire before the door.
    for (float x : {-3.6f, -2.4f}) b.Box({x, kPlotTop, -3.6f}, {0.35f, 0.8f, 0.7f}, kStone);
    b.Box({-3.0f, kPlotTop + 0.8f, -3.6f}, {1.8f, 0.3f, 1.1f}, kStoneDark, kStoneLight);
    for (float x : {2.2f, 3.0f})
        b.Lathe({x, kPlotTop, -3.8f}, {{0.2f, 0}, {0.35f, 0.35f}, {0.18f, 0.7f}, {0.22f, 0.8f}}, 5,
                {kOchre}, true);
    FirePit(b, {0.0f, kPlotTop, -6.0f}, 0.45f);
    b.Tree({-5.4f, kPlotTop, 5.0f}, 3.6f, TreeKind::Conifer, kGrassDark, kWood);
    b.Tree({5.4f, kPlotTop, 4.6f}, 3.0f, TreeKind::Conifer, kGrassDark, kWood);
}

// The banks have a fixed shape, and the watchtower on the summit is what follows lot.h. The huts'
// doors glow only when lot.lit is set, while the signal fire and torches burn either way.
void HillfortRamparts(MeshBuilder& b, const Lot& lot) {
    GrassPlot(b, lot);
    const float top = 5.2f;
    // Two rings of earthen banks with ditches between them climb to a flat summit.
    b.Lathe({0, kPlotTop, 0.3f},
            {{7.0f, 0},
             {6.5f, 1.5f},
             {6.0f, 1.7f},
             {5.6f, 1.3f},
             {5.0f, 3.3f},
             {4.5f, 3.5f},
             {4.1f, 3.1f},
             {3.6f, top - 0.2f},
             {0, top}},
            12, {kGrass, kGrassDark, kGrassDark, kGrass, kGrassDark, kGrassDark, kGrass, kGrass},
            false, 0, 0.03f);
    // The ground falls from 5.2 at the centre to 5.0 at the rim of the summit. Taking 5.1 as the
    // base lets the huts near the middle sink in a little. The palisade posts go down a further
    // 0.2 because they stand near the rim.
    Vector3 summit{0, kPlotTop + top - 0.1f, 0.3f};
    Paint door = lot.lit ? kEmber : Paint(kDoor);
    Hut(b, summit + Vector3{-1.4f, 0, 1.2f}, 1.1f, 3.2f, door);
    Hut(b, summit + Vector3{1.6f, 0, 0.9f}, 0.9f, 2.7f, door);
    Hut(b, summit + Vector3{-0.2f, 0, -1.8f}, 0.8f, 2.4f, door);
    // A palisade of posts round the summit.
    for (int k = 0; k < 14; ++k) {
        float a = (360.0f / 14 * static_cast<float>(k)) * kDeg;
        // Posts 10 and 11 would stand at about 257 and 283 degrees, on either side of the front.
        // Leaving them out opens the palisade toward the earthen ramp. If the number of posts
        // changes, these two indices must be worked out again.
        if (k == 10 || k == 11) continue;
        b.Box(summit + Vector3{3.4f * std::cos(a), -0.2f, 3.4f * std::sin(a)}, {0.3f, 1.3f, 0.3f},
              kWoodDark);
    }
    // The watchtower's signal fire is the fort's crown.
    Vector3 tower = summit + Vector3{1.2f, 0, -0.9f};
    // The flame is centred 0.8 above the deck and reaches 0.55 higher, and those two make the 1.35
    // taken off here. The tip of the fire is therefore at lot.h.
    float deck = lot.h - summit.y - 1.35f;
    for (float x : {-0.5f, 0.5f})
        for (float z : {-0.5f, 0.5f})
            b.Beam(tower + Vector3{x, 0, z}, tower + Vector3{x * 0.7f, deck, z * 0.7f}, 0.2f,
                   kWood);
    b.Box(tower + Vector3{0, deck, 0}, {1.1f, 0.25f, 1.1f}, kWoodDark);
    b.Octa(tower + Vector3{0, deck + 0.8f, 0}, {0.45f, 0.55f, 0.45f}, kFire);
    for (float x : {-0.5f, 0.5f}) Torch(b, {x * 3.0f, kPlotTop, -6.6f}, 1.6f);
    // The lower edge is lifted 0.02 off the plot because two surfaces at the same height would
    // flicker against each other.
    b.Face({{-0.9f, kPlotTop + 0.02f, -7.1f},
            {0.9f, kPlotTop + 0.02f, -7.1f},
            {0.6f, kPlotTop + 3.4f, -4.6f},
            {-0.6f, kPlotTop + 3.4f, -4.6f}},
           kEarth);
    // The type has to be spelled out for the elements, since a range-based for loop cannot deduce
    // it from nested braces alone.
    for (Vector3 t : {Vector3{-6.4f, kPlotTop, -6.2f}, Vector3{6.4f, kPlotTop, -6.0f}})
        b.Tree(t, 2.6f, TreeKind::Conifer, kGrassDark, kWood);
}

// Heights are worked out from both ends: the floor comes up from the plot, while the ridge comes
// down from lot.h. The roof fills the space between, so lot.h must be more than 9.5 above kPlotTop
// for it to have any height.
void RiverQueensPalace(MeshBuilder& b, const Lot& lot) {
    GrassPlot(b, lot);
    // A two-step earth platform faced with timber piles, a stair up its front.
    b.Taper({0, kPlotTop, 0.4f}, {13.6f, 12.6f}, {12.4f, 11.4f}, 1.8f, kMudDark, kEarth);
    b.Taper({0, kPlotTop + 1.8f, 0.6f}, {11.0f, 10.0f}, {10.2f, 9.2f}, 1.4f, kMud, kEarth);
    for (int k = 0; k < 9; ++k) {
        // The piles are 1.9 tall against a step of 1.8, so their heads show above its edge. One
        // loop sets both the front row and the left row.
        b.Box({-6.0f + 1.5f * static_cast<float>(k), kPlotTop, -5.55f}, {0.35f, 1.9f, 0.35f},
              kWoodDark);
        b.Box({-6.45f, kPlotTop, -5.0f + 1.35f * static_cast<float>(k)}, {0.35f, 1.9f, 0.35f},
              kWoodDark);
    }
    // This is the sum of the two platform steps, 1.8 and 1.4. The stair's profile also rises 3.2,
    // so all of these change together.
    float floor = kPlotTop + 3.2f;
    {
        // The stair's outline is drawn in x and y, and the turn of −90 makes its x run toward +z,
        // from the front into the plot. The slope rises as much as it runs.
        MeshBuilder::Frame f(b, {0, kPlotTop, -6.4f}, -90);
        b.Extrude({0, 0, 0}, {{0, 0}, {3.2f, 0}, {3.2f, 3.2f}}, 2.4f, kMudDark, kMudLight);
    }
    // The painted hall.
    Vector3 at{0, floor, 1.0f}, size{8.0f, 3.4f, 5.8f};
    b.Box(at, size, kOchre);
    // The painted bands are 0.1 wider and deeper than the hall, so they stand 0.05 proud of the
    // walls and do not share a surface with them.
    b.Box(at + Vector3{0, 2.4f, 0}, {8.1f, 0.45f, 5.9f}, kYellow);
    b.Box(at + Vector3{0, 0.6f, 0}, {8.1f, 0.25f, 5.9f}, kYellow);
    // The posts leave out the middle, from −1.4 to 1.4, where the 1.3 wide doorway is cut.
    for (float x : {-4.0f, -2.7f, -1.4f, 1.4f, 2.7f, 4.0f})
        b.Box(at + Vector3{x, 0, -2.95f}, {0.4f, 3.4f, 0.3f}, kWoodDark);
    Paint window = lot.lit ? kEmber : Paint(kDoor);
    b.Opening(at, size, kFront, 0, 1.3f, 2.2f, window);
    b.Windows(at, size, 1, 4, 1.0f, 1.2f, 0.35f, 0.8f, window, kLeft | kRight);
    // Lowering the ridge by 3.2 leaves room for the horns, which rise 1.3 above it, and for the
    // banners, whose poles alone reach lot.h.
    float eaves = floor + size.y - 0.3f, ridge = lot.h - 3.2f;
    b.Gable(at + Vector3{0, eaves - floor, 0}, 9.6f, 7.6f, ridge - eaves, kReed, kOchre);
    b.Beam({-4.9f, ridge, at.z}, {4.9f, ridge, at.z}, 0.5f, kReedDark);
    for (float x : {-4.8f, 4.8f}) {
        b.Beam({x, ridge - 1.0f, at.z - 0.9f}, {x, ridge + 1.3f, at.z + 0.8f}, 0.28f, kWoodDark);
        b.Beam({x, ridge - 1.0f, at.z + 0.9f}, {x, ridge + 1.3f, at.z - 0.8f}, 0.28f, kWoodDark);
    }
    // Store huts on the platform's corners, the queen's banners, torches up the stair.
    for (float x : {-4.0f, 4.0f}) Hut(b, {x, floor, -2.8f}, 0.9f, 2.6f, window);
    for (float x : {-5.2f, 5.2f}) b.Flag({x, floor, 4.2f}, lot.h - floor, 1.0f, kWoodDark, kYellow);
    for (float x : {-1.9f, 1.9f}) Torch(b, {x, kPlotTop, -6.8f}, 1.4f);
    for (float x : {-1.5f, 1.5f}) Torch(b, {x, floor, -3.6f}, 1.0f);
    Canoe(b, {-5.6f, kPlotTop, -6.6f}, 2.8f, 0);
    b.Tree({6.6f, kPlotTop, -6.4f}, 2.8f, TreeKind::Round, kGrassDark, kWood);
}

// A cliff room: an adobe box with a dark or lit door.
void CliffRoom(MeshBuilder& b, Vector3 base, Vector3 size, const Paint& door) {
    b.Box(base, size, kMudLight, Shade(kMudLight, 1.08f));
    // The door is a share of the room's size, so a 3.2 by 2.6 front gets one of 0.96 by 1.43. The
    // roof beams below sit at a third of the width to either side and stick out 0.4.
    b.Opening(base, size, kFront, 0, size.x * 0.3f, size.y * 0.55f, door);
    for (float x : {-size.x / 3, size.x / 3})
        b.Beam(base + Vector3{x, size.y - 0.2f, -size.z / 2},
               base + Vector3{x, size.y - 0.2f, -size.z / 2 - 0.4f}, 0.14f, kWoodDark);
}

// The cliff is three strata of equal height, together ending at lot.h. Ledge heights l1 and l2
// follow from that, but the rooms have fixed sizes. On the first ledge the stacked pair is 3.6 +
// 1.8 = 5.4 tall, so a third has to be taller than that to stay below the next ledge.
void CliffDwellings(MeshBuilder& b, const Lot& lot) {
    EarthPlot(b, lot);
    const Color red = Rgb(178, 92, 62), redTop = Rgb(196, 118, 80);
    float third = (lot.h - kPlotTop) / 3;
    // Three strata of red rock, each stepping back from the one below.
    b.Taper({0, kPlotTop, 3.2f}, {15.6f, 9.2f}, {15.0f, 8.0f}, third, red, redTop, {0, 0.6f});
    b.Taper({0.2f, kPlotTop + third, 4.2f}, {14.4f, 7.2f}, {13.6f, 6.0f}, third, Shade(red, 0.94f),
            redTop, {0, 0.6f});
    b.Taper({-0.3f, kPlotTop + 2 * third, 5.0f}, {13.0f, 5.4f}, {11.0f, 4.4f}, third, red,
            Rgb(120, 150, 80), {0, 0.5f});
    Paint door = lot.lit ? kEmber : Paint(kDoor);
    // Rooms on each ledge, joined by ladders and rope bridges.
    CliffRoom(b, {-4.6f, kPlotTop, -2.6f}, {3.2f, 2.6f, 2.4f}, door);
    CliffRoom(b, {0.6f, kPlotTop, -2.4f}, {2.6f, 3.2f, 2.2f}, door);
    CliffRoom(b, {4.6f, kPlotTop, -2.2f}, {3.0f, 2.4f, 2.0f}, door);
    float l1 = kPlotTop + third;
    CliffRoom(b, {-4.2f, l1, -0.1f}, {3.6f, 2.8f, 2.0f}, door);
    CliffRoom(b, {0.4f, l1, 0.0f}, {2.8f, 3.6f, 2.0f}, door);
    // This room stands on the roof of the one before it, so the 3.6 in its height must equal that
    // room's height.
    CliffRoom(b, {0.4f, l1 + 3.6f, 0.4f}, {2.0f, 1.8f, 1.6f}, door);
    CliffRoom(b, {4.8f, l1, -0.2f}, {2.6f, 2.4f, 1.8f}, door);
    float l2 = kPlotTop + 2 * third;
    CliffRoom(b, {-3.0f, l2, 2.4f}, {3.0f, 2.6f, 1.8f}, door);
    CliffRoom(b, {2.2f, l2, 2.5f}, {3.4f, 3.0f, 1.8f}, door);
    // The ladders go 0.5 or 0.6 past the ledge they lead to, and they take their ends from l1 and
    // l2, so they stretch with the strata.
    b.Ladder({-2.6f, kPlotTop, -3.0f}, {-2.6f, l1 + 0.6f, -1.1f}, 0.6f, 6, kWoodDark);
    b.Ladder({2.6f, l1, -0.9f}, {2.6f, l2 + 0.5f, 1.6f}, 0.6f, 6, kWoodDark);
    b.Ladder({-5.8f, l1, -0.9f}, {-5.0f, l2 + 0.5f, 1.6f}, 0.6f, 6, kWoodDark);
    // Two passes draw each bridge as a lower and an upper rope, 0.5 apart. Their ends are the side
    // walls of the rooms: the first spans from −4.2 + 1.8 = −2.4 to 0.4 − 1.4 = −1.0. Moving or
    // resizing a room on this ledge means moving these ends too.
    for (float dy : {0.0f, 0.5f}) {
        b.Beam({-2.4f, l1 + 2.4f + dy, -0.4f}, {-1.0f, l1 + 2.0f + dy, -0.4f}, 0.1f, kReedDark);
        b.Beam({1.8f, l1 + 2.0f + dy, -0.4f}, {3.5f, l1 + 2.2f + dy, -0.4f}, 0.1f, kReedDark);
    }
    b.Cylinder({-1.6f, kPlotTop, -5.6f}, 1.4f, 1.4f, 0.6f, 8, kMud, kMudDark);
    for (float x : {-6.2f, 6.2f}) Torch(b, {x, kPlotTop, -6.4f}, 1.4f);
}

// A stone face with a carved spiral (two rings), laid flat on a face looking along −z.
void Spiral(MeshBuilder& b, Vector3 at, float r, const Paint& p) {
    // The rings are made lying flat, and the tilt of −90 about x stands them up with their
    // thickness toward −z. Callers should therefore pass a point on the front surface, from which
    // the carving stands out.
    MeshBuilder::Frame f(b, at, Quaternion::Euler(-90, 0, 0));
    b.Ring({0, 0, 0}, r, r * 0.78f, 0.12f, 8, p);
    b.Ring({0, 0, 0}, r * 0.5f, r * 0.3f, 0.12f, 6, p);
}

// Only the uprights stretch. They get lot.h less the plot, the 3.0 lintel and the 1.4 capstone, so
// lot.h must be more than 4.4 above kPlotTop.
void MegalithGate(MeshBuilder& b, const Lot& lot) {
    GrassPlot(b, lot);
    float lintel = 3.0f, up = lot.h - kPlotTop - lintel - 1.4f;
    for (float x : {-3.6f, 3.6f})
        b.Taper({x, kPlotTop, 0.6f}, {2.8f, 2.2f}, {2.3f, 1.8f}, up, kStone, kStoneLight);
    float top = kPlotTop + up;
    b.Box({0, top, 0.6f}, {11.4f, lintel, 2.6f}, kStoneDark, kStoneLight);
    b.Taper({0, top + lintel, 0.6f}, {3.4f, 2.0f}, {2.4f, 1.4f}, 1.4f, kStone, kStoneLight);
    // Carved spirals glow once fires are lit before the gate.
    Paint carving = lot.lit ? Paint(Rgb(250, 214, 140), 0.6f) : Paint(kStoneLight);
    for (float x : {-3.6f, 3.6f})
        for (float y : {up * 0.35f, up * 0.7f})
            Spiral(b, {x, kPlotTop + y, 0.6f - 1.02f}, 0.8f, carving);
    for (float x : {-3.6f, 0.0f, 3.6f})
        Spiral(b, {x, top + lintel / 2, 0.6f - 1.32f}, 1.0f, carving);
    // An avenue of small stones leads to it, fires at its foot, a ring of stones behind.
    for (int k = 0; k < 3; ++k)
        for (float x : {-2.2f, 2.2f})
            Stone(b, {x, kPlotTop, -2.4f - 1.9f * static_cast<float>(k)}, 0.8f,
                  1.8f - 0.3f * static_cast<float>(k), 0, kStoneLight);
    for (float x : {-6.6f, 6.6f}) {
        b.Cylinder({x, kPlotTop, -1.4f}, 0.6f, 0.8f, 0.8f, 6, kStoneDark, kStoneDark);
        b.Octa({x, kPlotTop + 1.3f, -1.4f}, {0.5f, 0.6f, 0.5f}, kFire);
    }
    for (int k = 0; k < 7; ++k) {
        // Seven steps of 23 degrees run from 20 to 158, an arc on the +z side only, so the front
        // and its avenue stay free.
        float a = (20.0f + 23.0f * static_cast<float>(k)) * kDeg;
        Stone(b, {6.4f * std::cos(a), kPlotTop, 1.6f + 5.4f * std::sin(a)}, 1.0f,
              b.Random().Range(3.0f, 4.4f), 0, kStone);
    }
}

// The six terraces share what the 6.5 tall temple leaves of the height. The first loop also
// carries y upward, and the stair, the treads and the temple all depend on the value it ends with,
// lot.h − 6.5.
void GreatEarthPyramid(MeshBuilder& b, const Lot& lot) {
    GrassPlot(b, lot);
    const int steps = 6;
    float temple = 6.5f;
    float stepH = (lot.h - kPlotTop - temple) / steps;
    float y = kPlotTop;
    // Stepped earth, each terrace green, a torch at each of its corners.
    for (int k = 0; k < steps; ++k) {
        // The terrace width shrinks by 1.9 a step, from 15.0 to 5.5. Each narrows by 0.7 toward
        // its own top, so the walkway left around the next one is (1.9 − 0.7) / 2 = 0.6 wide.
        float s = 15.0f - 1.9f * static_cast<float>(k);
        b.Taper({0, y, 0.3f}, {s, s}, {s - 0.7f, s - 0.7f}, stepH, k % 2 ? kMud : kMudDark,
                k % 2 ? kGrassDark : kGrass);
        y += stepH;
        // This puts the torches 0.45 in from the terrace's edge and 0.15 outside the next terrace,
        // so they stand on the walkway. It has to run after y is raised, because they stand on top
        // of this step.
        float c = (s - 1.6f) / 2;
        for (float x : {-c, c})
            for (float z : {-c, c}) Torch(b, {x, y, 0.3f + z}, 0.7f);
    }
    // The stair: a ramp with treads, braziers beside it, the temple hut on top.
    float run = 15.0f / 2 - (15.0f - 1.9f * (steps - 1)) / 2 + 0.6f;
    {
        MeshBuilder::Frame f(b, {0, kPlotTop, -7.2f}, -90);
        b.Extrude({0, 0, 0}, {{0, 0}, {run, 0}, {run, y - kPlotTop}}, 2.6f, kMudLight, kMudLight);
    }
    for (int k = 0; k < 10; ++k) {
        // The half step centres ten treads along the slope, at 0.05, 0.15 and so on to 0.95. The
        // same t gives height and depth, so they stay on the ramp.
        float t = (static_cast<float>(k) + 0.5f) / 10;
        b.Box({0, kPlotTop + (y - kPlotTop) * t - 0.05f, -7.2f + run * t}, {2.7f, 0.12f, 0.25f},
              kWoodDark);
    }
    Vector3 summit{0, y, 0.3f};
    b.Box(summit, {3.4f, 0.3f, 3.4f}, kWoodDark, kWood);
    b.Cylinder(summit + Vector3{0, 0.3f, 0}, 1.4f, 1.4f, 2.2f, 8, kOchre, kOchre);
    b.Box(summit + Vector3{0, 0.3f, -1.35f}, {0.8f, 1.5f, 0.2f}, lot.lit ? kEmber : Paint(kDoor));
    // The roof ends 0.8 below the temple's full height. The golden pole starts 0.6 inside the cone
    // and covers the rest, which brings it to lot.h.
    b.Cone(summit + Vector3{0, 2.3f, 0}, 2.2f, temple - 2.3f - 0.8f, 8, kReed, 22.5f);
    b.Beam(summit + Vector3{0, temple - 1.4f, 0}, summit + Vector3{0, temple, 0}, 0.2f, kYellow);
    for (float x : {-1.5f, 1.5f}) {
        b.Box(summit + Vector3{x, 0.3f, -1.5f}, {0.4f, 0.6f, 0.4f}, kStoneDark);
        b.Octa(summit + Vector3{x, 1.2f, -1.5f}, {0.3f, 0.4f, 0.3f}, kFire);
    }
    for (float x : {-6.8f, 6.8f})
        b.Tree({x, kPlotTop, -6.8f}, 2.8f, TreeKind::Round, kGrassDark, kWood);
    for (float x : {-2.6f, 2.6f}) FirePit(b, {x, kPlotTop, -7.2f}, 0.45f);
}

// The plot itself is the lake, and the halls stand on a deck at a fixed height. Walls and lower
// roofs keep their sizes, so the top roof takes up the remaining height, followed by a 2.4 flag
// that ends at lot.h.
void LakeStiltPalace(MeshBuilder& b, const Lot& lot) {
    Plot(b, lot, Paint(kWater, 0.1f), kMudDark);
    const float deck = 3.4f;
    // Stilts in rows under a wide deck with a railing; a causeway runs from the shore.
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j)
            b.Box({-5.6f + 2.8f * static_cast<float>(i), kPlotTop,
                   -2.6f + 2.6f * static_cast<float>(j)},
                  {0.4f, deck - kPlotTop, 0.4f}, kWoodDark);
    b.Box({0, deck, 1.0f}, {12.6f, 0.4f, 9.6f}, kWood, Rgb(150, 108, 70));
    for (int k = 0; k < 10; ++k) {
        float x = -5.9f + 1.3f * static_cast<float>(k);
        // Posts 4 and 5 would stand at −0.7 and 0.6, in the way of the entrance. The two rails
        // below leave the same opening, from −0.9 to 0.9.
        if (k == 4 || k == 5) continue;
        b.Box({x, deck + 0.4f, -3.7f}, {0.15f, 0.8f, 0.15f}, kWoodDark);
    }
    b.Box({-3.5f, deck + 1.1f, -3.7f}, {5.2f, 0.12f, 0.12f}, kWoodDark);
    b.Box({3.5f, deck + 1.1f, -3.7f}, {5.2f, 0.12f, 0.12f}, kWoodDark);
    b.Box({0, kPlotTop + 1.0f, -5.8f}, {2.2f, 0.3f, 4.4f}, kWood, Rgb(150, 108, 70));
    for (float z : {-7.6f, -5.6f})
        for (float x : {-1.0f, 1.0f}) {
            b.Box({x, kPlotTop, z}, {0.25f, 2.2f, 0.25f}, kWoodDark);
            if (lot.lit) b.Octa({x, kPlotTop + 2.45f, z}, {0.22f, 0.3f, 0.22f}, kFire);
        }
    {
        MeshBuilder::Frame f(b, {0, kPlotTop + 1.3f, -4.4f}, -90);
        // The ramp starts on the causeway's surface, 1.3 above the plot. Subtracting 0.9 makes it
        // end at deck + 0.4, the upper face of the deck.
        b.Extrude({0, 0, 0}, {{0, 0}, {2.2f, 0}, {2.2f, deck - kPlotTop - 0.9f}}, 2.2f, kWood,
                  kWood);
    }
    Paint window = lot.lit ? kEmber : Paint(kDoor);
    // Three halls stacked smaller and higher, each under its own reed roof with carved horns.
    float y = deck + 0.4f;
    Vector3 hall{10.0f, 3.6f, 7.4f};
    b.Box({0, y, 1.4f}, hall, kOchre);
    b.Box({0, y + 2.6f, 1.4f}, {10.1f, 0.3f, 7.5f}, kYellow);
    b.Windows({0, y, 1.4f}, hall, 1, 6, 0.9f, 2.0f, 0.4f, 0.75f, window, kFront | kLeft | kRight);
    b.Gable({0, y + hall.y - 0.3f, 1.4f}, 11.4f, 9.0f, 3.6f, kReed, kOchre);
    for (float x : {-5.7f, 5.7f}) {
        b.Beam({x, y + hall.y + 2.6f, 0.6f}, {x, y + hall.y + 4.0f, 2.2f}, 0.2f, kWoodDark);
        b.Beam({x, y + hall.y + 2.6f, 2.2f}, {x, y + hall.y + 4.0f, 0.6f}, 0.2f, kWoodDark);
    }
    // y is the floor of the current hall, and this moves it to the next. The lower roof reaches
    // 6.9 above its floor but the step is only 5.6, so the middle hall starts 1.3 below the ridge
    // and seems to grow out of the roof. The next step, 5.4 against a ridge at 6.7, does the same.
    y += hall.y + 2.0f;
    Vector3 mid{6.4f, 3.6f, 4.6f};
    b.Box({0, y, 1.4f}, mid, kMudLight);
    b.Windows({0, y, 1.4f}, mid, 1, 4, 0.8f, 2.0f, 0.4f, 0.8f, window, kFront | kLeft | kRight);
    b.Gable({0, y + mid.y - 0.3f, 1.4f}, 7.6f, 6.2f, 3.4f, kReed, kMudLight);
    y += mid.y + 1.8f;
    Vector3 top{3.4f, 3.2f, 3.0f};
    b.Box({0, y, 1.4f}, top, kOchre);
    b.Opening({0, y, 1.4f}, top, kFront, 0, 1.0f, 1.8f, window);
    b.Opening({0, y, 1.4f}, top, kLeft, 0, 1.0f, 1.8f, window);
    // With the fixed heights below, the last roof starts at 17.8. For lot.h = 35 the spire is at
    // 32.6, and the roof is 14.8 tall.
    float spire = lot.h - 2.4f;
    b.Taper({0, y + top.y - 0.2f, 1.4f}, {4.6f, 4.2f}, {0.2f, 0.2f}, spire - (y + top.y - 0.2f),
            kReed, kReedDark);
    b.Flag({0, spire, 1.4f}, 2.4f, 0.8f, kWoodDark, kYellow);
    // Canoes on the lake, beds of reeds along its shores.
    Canoe(b, {-5.2f, kPlotTop, -6.4f}, 3.0f, 80);
    Canoe(b, {4.8f, kPlotTop, -6.0f}, 3.0f, 100);
    Canoe(b, {6.6f, kPlotTop, 0.4f}, 2.6f, 10);
    for (int k = 0; k < 14; ++k) {
        // The first seven reeds go along the left shore and the rest along the right. The
        // remainder k % 7 restarts the row, so both sides have the same depths.
        float x = k < 7 ? -7.2f : 7.2f;
        float z = -1.0f + 1.2f * static_cast<float>(k % 7);
        b.Cone({x, kPlotTop, z}, 0.45f, 1.6f + 0.3f * static_cast<float>(k % 3), 5, kGrassDark);
    }
    // Fishers' huts on the deck's back corners, lanterns along the railing.
    for (float x : {-5.0f, 5.0f}) Hut(b, {x, deck + 0.4f, 4.6f}, 0.9f, 2.8f, window);
    for (float x : {-5.9f, -3.3f, 3.3f, 5.9f})
        b.Octa({x, deck + 1.5f, -3.7f}, {0.2f, 0.28f, 0.2f}, lot.lit ? kFire : Paint(kYellow));
}

// The rings and gates have fixed heights, and the pillar in the middle stretches to the lot's
// height. Turning by 90 minus the angle sets each upright's own x axis along its ring.
void GreatSunHenge(MeshBuilder& b, const Lot& lot) {
    GrassPlot(b, lot);
    // The outer ring: eighteen uprights, lintels across each pair.
    const int outer = 18;
    const float R = 6.9f;
    for (int k = 0; k < outer; ++k) {
        float a0 = 360.0f * static_cast<float>(k) / outer;
        float a = a0 * kDeg;
        MeshBuilder::Frame f(b, {R * std::cos(a), kPlotTop, R * std::sin(a)}, -a0 + 90);
        b.Box({0, 0, 0}, {0.9f, 4.6f, 0.8f}, kStone, kStoneLight);
        // Neighbouring uprights are about 2.4 apart, from 2 × 6.9 × sin 10°. A lintel shifted by
        // 1.2 and 2.5 long thus reaches from its own stone to the next one, and eighteen of them
        // close the ring.
        b.Box({1.2f, 4.6f, 0}, {2.5f, 0.6f, 0.8f}, kStoneDark, kStoneLight);
    }
    // The middle ring of tall stones, and four great gates at the quarters.
    const int inner = 12;
    for (int k = 0; k < inner; ++k) {
        // The offset of 15 degrees leaves 0, 90, 180 and 270 free, so the gates at the quarters
        // look through between two stones.
        float a0 = 15.0f + 360.0f * static_cast<float>(k) / inner;
        float a = a0 * kDeg;
        Stone(b, {4.6f * std::cos(a), kPlotTop, 4.6f * std::sin(a)}, 0.9f,
              b.Random().Range(6.0f, 7.4f), -a0 + 90, kStone);
    }
    for (int k = 0; k < 4; ++k) {
        float a0 = 90.0f * static_cast<float>(k) - 90;
        float a = a0 * kDeg;
        MeshBuilder::Frame f(b, {5.4f * std::cos(a), kPlotTop, 5.4f * std::sin(a)}, -a0 + 90);
        for (float x : {-1.1f, 1.1f}) b.Box({x, 0, 0}, {0.9f, 9.5f, 0.9f}, kStone, kStoneLight);
        b.Box({0, 9.5f, 0}, {3.3f, 1.0f, 1.0f}, kStoneDark, kStoneLight);
    }
    // The inner horseshoe of small stones, fires at the gates.
    for (int k = 0; k < 9; ++k) {
        // Dividing by 8 puts the ninth stone at exactly 340 degrees. The arc from 200 to 340 is
        // centred on the front, so the horseshoe opens toward the back.
        float a = (200.0f + 140.0f * static_cast<float>(k) / 8) * kDeg;
        Stone(b, {3.0f * std::cos(a), kPlotTop, 3.0f * std::sin(a)}, 0.6f, 1.8f, 0, kStoneLight);
    }
    for (int k = 0; k < 4; ++k) {
        float a = (45.0f + 90.0f * static_cast<float>(k)) * kDeg;
        FirePit(b, {5.6f * std::cos(a), kPlotTop, 5.6f * std::sin(a)}, 0.5f);
    }
    // The sun pillar in the middle: a stepped stone needle carrying the golden disc and its rays.
    float disc = 3.0f;
    // The sun's outer circle needs 2 × 3.0 and there is a gap of 0.4 below it. For lot.h = 42 the
    // pillar gets 35.6 less kPlotTop.
    float pillar = lot.h - kPlotTop - 2 * disc - 0.4f;
    b.Taper({0, kPlotTop, 0}, {3.0f, 3.0f}, {2.4f, 2.4f}, 2.0f, kStoneDark, kStoneLight);
    b.Taper({0, kPlotTop + 2.0f, 0}, {2.1f, 2.1f}, {1.1f, 1.1f}, pillar - 2.0f, kStone,
            kStoneLight);
    for (int k = 1; k < 5; ++k) {
        float t = static_cast<float>(k) / 5;
        // The needle narrows from 2.1 to 1.1, so 2.1 − t is its width at that height. The added
        // 0.1 makes the band stand out 0.05 on each side.
        float w = 2.1f - 1.0f * t + 0.1f;
        b.Box({0, kPlotTop + 2.0f + (pillar - 2.0f) * t, 0}, {w, 0.4f, w}, kStoneDark);
    }
    Vector3 sun{0, kPlotTop + pillar + disc + 0.4f, 0};
    Paint gold(Rgb(246, 196, 72), lot.lit ? 0.9f : 0.3f);
    {
        // The right-hand rotation acts first: it stands the flat disc upright, and the other then
        // turns it 45 degrees about the vertical. Swapping them would give a different tilt.
        // Within this frame the disc's face is the x–z plane, so the rays keep y at 0.
        MeshBuilder::Frame f(b, sun, Quaternion::Euler(0, 45, 0) * Quaternion::Euler(-90, 0, 0));
        b.Cylinder({0, -0.25f, 0}, disc * 0.8f, disc * 0.8f, 0.5f, 12, gold, gold);
        for (int k = 0; k < 12; ++k) {
            float a = (15.0f + 30.0f * static_cast<float>(k)) * kDeg;
            // The rays begin at 0.75 of the radius while the disc ends at 0.8, so they are rooted
            // in its rim.
            b.Beam({disc * 0.75f * std::cos(a), 0, -disc * 0.75f * std::sin(a)},
                   {disc * std::cos(a), 0, -disc * std::sin(a)}, 0.3f, gold);
        }
    }
    b.Box({0, kPlotTop, -2.0f}, {2.4f, 0.6f, 1.2f}, kStoneLight);
}

// The figure has fixed proportions built upward from foot, and the staff is what stretches to
// lot.h. Moving foot carries the body, arms and urn along, but the sun stays at the top of the lot
// and the staff changes length.
void ColossusOfTheRiverQueen(MeshBuilder& b, const Lot& lot) {
    GrassPlot(b, lot);
    // The hillside behind her, green with trees.
    b.Lathe({1.6f, kPlotTop, 2.2f},
            {{5.2f, 0}, {4.9f, 4.0f}, {4.2f, 8.0f}, {3.2f, 12.0f}, {1.9f, 15.5f}, {0, 17.0f}}, 12,
            {kGrass, kGrass, kGrassDark, kGrass, kGrassDark}, false, 10, 0.06f);
    for (Vector3 t : {Vector3{5.8f, kPlotTop + 1.2f, 1.4f}, Vector3{-3.2f, kPlotTop + 1.4f, 6.0f},
                      Vector3{3.4f, kPlotTop + 7.0f, 5.0f}, Vector3{6.6f, kPlotTop, -4.0f},
                      Vector3{5.0f, kPlotTop + 4.4f, 3.8f}, Vector3{0.2f, kPlotTop + 5.0f, 6.4f},
                      Vector3{6.4f, kPlotTop, 6.4f}, Vector3{-6.6f, kPlotTop, 6.6f},
                      Vector3{2.6f, kPlotTop + 11.0f, 3.6f}})
        b.Tree(t, 3.0f, TreeKind::Conifer, kGrassDark, kWood);
    // A stepped plinth with a stair, the river pouring from her urn into a pool at its foot.
    b.Taper({0, kPlotTop, -0.6f}, {10.4f, 9.6f}, {9.6f, 8.8f}, 2.4f, kStoneDark, kStoneLight);
    b.Taper({0, kPlotTop + 2.4f, -0.4f}, {8.2f, 7.4f}, {7.6f, 6.8f}, 2.2f, kStone, kStoneLight);
    for (int k = 0; k < 6; ++k)
        b.Box(
            {2.6f, kPlotTop + 0.75f * static_cast<float>(k), -5.6f + 0.5f * static_cast<float>(k)},
            {2.4f, 0.75f, 0.6f}, kStoneLight);
    // This is the top of the plinth, 2.4 + 2.2 above the plot, and the queen's measurements start
    // here.
    float foot = kPlotTop + 4.6f;
    Paint water(kWater, 0.25f);
    b.Box({-2.6f, kPlotTop, -6.6f}, {5.0f, 0.2f, 2.4f}, water);
    b.Box({-3.2f, kPlotTop, -5.0f}, {1.4f, foot + 6.6f - kPlotTop, 0.3f}, water);
    for (int k = 0; k < 3; ++k)
        b.Box({-3.2f, foot + 2.0f * static_cast<float>(k), -5.2f}, {1.7f, 0.25f, 0.15f},
              Paint(Rgb(220, 240, 250), 0.3f));
    // The queen: a long robe in folds, shoulders, head, braids and crown.
    const Color robe = Rgb(170, 164, 152), skin = Rgb(190, 182, 168);
    // The nine points are pairs of radius and height above foot, and the eight colours paint the
    // bands between them, alternating lightly to suggest folds. The last band has the skin colour
    // for the neckline.
    b.Lathe({0, foot, 0},
            {{3.6f, 0},
             {3.4f, 4.5f},
             {3.2f, 9.0f},
             {2.8f, 14.0f},
             {2.4f, 19.0f},
             {2.7f, 23.0f},
             {2.8f, 25.5f},
             {2.5f, 27.0f},
             {1.0f, 28.2f}},
            12,
            {robe, Shade(robe, 0.95f), robe, Shade(robe, 0.95f), robe, Shade(robe, 1.05f),
             Shade(robe, 1.05f), skin},
            true, 15);
    b.Cylinder({0, foot + 18.6f, 0}, 2.5f, 2.5f, 0.8f, 12, kOchre, kYellow, 15);
    // This repeats the last height of the robe's profile. The neck starts 0.2 lower and runs 0.2
    // into the head, so no gap opens at either end; change both heights together.
    float neck = foot + 28.2f;
    b.Cylinder({0, neck - 0.2f, 0}, 0.8f, 0.75f, 1.2f, 6, skin, skin);
    Vector3 head{0, neck + 2.5f, 0};
    b.Sphere(head, 1.7f, 10, 6, skin);
    for (float x : {-1.3f, 1.3f})
        b.Beam(head + Vector3{x, 0.2f, 0.4f}, head + Vector3{x * 1.4f, -3.6f, 0.6f}, 0.6f,
               kStoneDark);
    b.Cylinder(head + Vector3{0, 1.0f, 0}, 1.45f, 1.7f, 1.4f, 8, kYellow, kYellow);
    for (int k = 0; k < 8; ++k) {
        float a = (22.5f + 45.0f * static_cast<float>(k)) * kDeg;
        // The points start at 2.4 above the head's centre, where the crown band ends (1.0 + 1.4).
        // Their circle of 1.55 lies just inside its upper radius of 1.7.
        b.Cone(head + Vector3{1.55f * std::cos(a), 2.4f, 1.55f * std::sin(a)}, 0.35f, 0.9f, 4,
               kYellow);
    }
    // Her left arm holds the urn low; her right arm raises the sun on a staff.
    Vector3 lShoulder{-2.7f, foot + 25.8f, 0}, lElbow{-3.6f, foot + 19.0f, -0.8f},
        lHand{-3.2f, foot + 13.6f, -2.6f};
    b.Sphere(lShoulder, 1.0f, 6, 3, robe);
    b.Beam(lShoulder, lElbow, 1.3f, robe);
    b.Beam(lElbow, lHand, 1.1f, skin);
    // The urn is 2.1 tall and hangs from 1.6 below the hand, so the hand grips it 0.5 under the
    // rim.
    b.Lathe(lHand + Vector3{0, -1.6f, -0.4f}, {{0.6f, 0}, {1.1f, 0.8f}, {0.9f, 1.8f}, {0.6f, 2.1f}},
            8, {kOchre}, true);
    Vector3 rShoulder{2.7f, foot + 25.8f, 0}, rElbow{4.6f, foot + 31.0f, -0.6f},
        rHand{4.4f, foot + 37.0f, -1.0f};
    b.Sphere(rShoulder, 1.0f, 6, 3, robe);
    b.Beam(rShoulder, rElbow, 1.3f, robe);
    b.Beam(rElbow, rHand, 1.1f, skin);
    b.Box(rHand - Vector3{0, 0.7f, 0}, {1.3f, 1.4f, 1.2f}, skin);
    float sunR = 2.4f;
    // The staff stops one sun diameter below lot.h, and the sun's centre is a radius above that.
    // Its x and z equal those of the right hand, which keeps the staff upright.
    Vector3 staffTop{4.4f, lot.h - 2 * sunR, -1.0f};
    b.Beam(rHand - Vector3{0, 4.0f, 0}, staffTop, 0.45f, kWoodDark);
    Paint sun(Rgb(255, 206, 80), lot.lit ? 1.0f : 0.4f);
    {
        MeshBuilder::Frame f(b, staffTop + Vector3{0, sunR, 0},
                             Quaternion::Euler(0, 45, 0) * Quaternion::Euler(-90, 0, 0));
        b.Cylinder({0, -0.3f, 0}, sunR * 0.8f, sunR * 0.8f, 0.6f, 12, sun, sun);
        for (int k = 0; k < 12; ++k) {
            float a = (15.0f + 30.0f * static_cast<float>(k)) * kDeg;
            b.Beam({sunR * 0.75f * std::cos(a), 0, -sunR * 0.75f * std::sin(a)},
                   {sunR * std::cos(a), 0, -sunR * std::sin(a)}, 0.3f, sun);
        }
    }
    // Fires on the plinth, pilgrims' huts at the foot of the hill.
    for (float x : {-4.4f, 4.4f}) {
        b.Box({x, foot, -3.3f}, {0.6f, 1.0f, 0.6f}, kStoneDark);
        b.Octa({x, foot + 1.5f, -3.3f}, {0.45f, 0.6f, 0.45f}, kFire);
    }
    Hut(b, {-6.2f, kPlotTop, 2.0f}, 1.0f, 3.0f, lot.lit ? kEmber : Paint(kDoor));
    Hut(b, {-6.0f, kPlotTop, -1.2f}, 0.9f, 2.6f, lot.lit ? kEmber : Paint(kDoor));
    Canoe(b, {-5.8f, kPlotTop, -6.8f}, 2.4f, 0);
}

}  // namespace

const Theme kDawnVillage = {
    {4.0f, 5.0f, 6.2f, 7.5f, 9.0f, 9.5f, 11.0f, 11.5f, 14.0f, 17.0f, 21.0f, 25.0f, 30.0f, 35.0f,
     42.0f, 60.0f},
    {ReedHut, MudBrickHouse, PottersKiln, StiltGranary, Longhouse, StoneCircle, PalisadeGate,
     AncestorMound, HillfortRamparts, RiverQueensPalace, CliffDwellings, MegalithGate,
     GreatEarthPyramid, LakeStiltPalace, GreatSunHenge, ColossusOfTheRiverQueen},
};

}  // namespace art
