// Star Metropolis: the future city. White composites and pale glass, gardens everywhere,
// lines of cyan and violet light that glow from the smallest pod up.
#include <cmath>

#include "art/Theme.h"

namespace art {

namespace {

const Color kWhite = Rgb(238, 242, 246);
const Color kPearl = Rgb(212, 220, 232);
const Color kPearlDark = Rgb(176, 186, 202);
const Color kPanel = Rgb(60, 70, 96);
const Color kGlass = Rgb(150, 212, 240);
const Color kGlassDeep = Rgb(86, 150, 196);
const Color kGreen = Rgb(88, 198, 118);
const Color kGreenDark = Rgb(58, 150, 92);
const Color kTrunk = Rgb(150, 130, 110);
const Color kSolar = Rgb(46, 66, 120);
const Color kOrange = Rgb(250, 150, 60);
const Paint kCyan(Rgb(70, 232, 255), 0.9f);
const Paint kViolet(Rgb(178, 104, 255), 0.9f);
const Paint kWarm(Rgb(255, 236, 190), 0.8f);

// Turns degrees into radians for std::cos and std::sin. Yaw arguments to MeshBuilder::Frame stay
// in degrees, so an angle used for both has to be divided by kDeg again before it goes to a Frame.
constexpr float kDeg = engine::Mathf::Deg2Rad;

// A white plot with a glowing rim.
void Pad(MeshBuilder& b, const Lot& lot) {
    Plot(b, lot, kPearl, kPearlDark);
    const float diagonal = 1.41421f;
    // A four-sided ring is sized by its corners, so half a side is multiplied by the square root
    // of two, and the 45 degree turn lines its edges up with the plot. With lot.r = 6 the outer
    // half side is 5.85 and the corner radius 8.27. The rim starts 0.05 under kPlotTop and is 0.07
    // high, so only 0.02 shows; lot.r must stay above 0.45 or the inner radius turns negative.
    b.Ring({0, kPlotTop - 0.05f, 0}, (lot.r - 0.15f) * diagonal, (lot.r - 0.45f) * diagonal, 0.07f,
           4, kCyan, 45);
}

// Night and day differ only in this paint for most builders that call it: warm and glowing when
// the lot is lit, plain deep glass otherwise.
Paint Lights(const Lot& lot) { return lot.lit ? kWarm : Paint(kGlassDeep); }

// A capsule lying along x: a stretched sphere.
void Capsule(MeshBuilder& b, Vector3 c, Vector3 radii, const Paint& p, int sides = 8) {
    // The frame moves the origin to c and scales by radii, so the unit sphere below becomes an
    // ellipsoid reaching radii from c on each axis. The frame holds until f goes out of scope,
    // which is why it needs a name and why other builders wrap theirs in braces.
    MeshBuilder::Frame f(b, c, 0, radii);
    b.Sphere({0, 0, 0}, 1.0f, sides, 5, p);
}

// A drone: a body with four glowing rotors; its top is c.y + 0.35 s.
void Drone(MeshBuilder& b, Vector3 c, float s) {
    b.Box(c, {s, s * 0.35f, s}, kWhite);
    // The four sign pairs put a rotor over each corner. A rotor centred at 0.8 s and 0.7 s wide
    // starts at 0.45 s, just inside the body's edge at 0.5 s, so it stays attached.
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.0f, 1.0f})
            b.Box(c + Vector3{x * s * 0.8f, s * 0.15f, z * s * 0.8f},
                  {s * 0.7f, s * 0.06f, s * 0.7f}, kCyan);
}

void DroneKiosk(MeshBuilder& b, const Lot& lot) {
    Pad(b, lot);
    Vector3 pod{-0.6f, kPlotTop, 0.8f};
    b.Lathe(pod, {{1.7f, 0}, {1.9f, 0.9f}, {1.6f, 2.0f}, {0.9f, 2.7f}, {0, 2.9f}}, 8, {kWhite},
            false, 22.5f);
    b.Box(pod + Vector3{0, 0.6f, -1.7f}, {1.4f, 1.0f, 0.3f}, Paint(kGlass, 0.4f));
    // The landing pad and the drone coming in over it.
    Vector3 padAt{2.0f, kPlotTop, -1.8f};
    b.Cylinder(padAt, 1.4f, 1.4f, 0.15f, 6, kPearlDark, kPanel);
    b.Box(padAt + Vector3{0, 0.15f, 0}, {1.4f, 0.03f, 0.25f}, kCyan);
    // The height follows from the drone's size: at s = 0.6 its body is 0.35 * 0.6 = 0.21 tall, so
    // starting 0.21 below lot.h puts its top exactly at lot.h.
    Drone(b, {2.0f, lot.h - 0.21f, -1.8f}, 0.6f);
}

void CapsuleHome(MeshBuilder& b, const Lot& lot) {
    Pad(b, lot);
    // The centre sits 1.7 above the plot because the capsule's vertical radius is 1.7, so its
    // underside just touches the ground. Change both together.
    Vector3 c{0.4f, kPlotTop + 1.7f, 0.8f};
    Capsule(b, c, {3.2f, 1.7f, 2.4f}, kWhite, 7);
    // The window wall across the front, the roof garden on top.
    {
        // Tipping the frame by -90 degrees about x points the cylinder's axis out of the front,
        // towards -z, so its glass end cap becomes the round window and its side the window frame.
        MeshBuilder::Frame f(b, c + Vector3{0, -0.3f, -2.0f}, Quaternion::Euler(-90, 0, 0));
        b.Cylinder({0, 0, 0}, 1.6f, 1.6f, 0.35f, 8, kPearlDark, Paint(kGlass, 0.45f), 22.5f);
    }
    b.Cylinder(c + Vector3{0, 1.35f, 0}, 1.9f, 1.9f, 0.3f, 8, kPearlDark, kGreen);
    // The tree takes whatever height is left above the roof garden: it stands at c.y + 1.65 and
    // ends at lot.h, so this tree, not the house, sets the top of the model.
    b.Tree(c + Vector3{-0.6f, 1.65f, 0.4f}, lot.h - c.y - 1.65f, TreeKind::Round, kGreenDark,
           kTrunk);
    b.Tree(c + Vector3{0.9f, 1.65f, -0.3f}, 1.0f, TreeKind::Round, kGreen, kTrunk);
    for (float x : {-3.0f, 3.2f}) b.Box({x, kPlotTop, -2.8f}, {0.2f, 0.9f, 0.2f}, kCyan);
}

void HydroponicGreenhouse(MeshBuilder& b, const Lot& lot) {
    Pad(b, lot);
    // Arched ribs over glowing rows of plants, glass panes at the crown.
    const float len = 8.0f, span = 5.6f, rise = lot.h - kPlotTop - 0.06f;
    Vector3 at{0, kPlotTop, 0.8f};
    for (int r = 0; r < 4; ++r) {
        float z = -1.8f + 1.2f * static_cast<float>(r);
        b.Box(at + Vector3{0, 0, z}, {len - 0.8f, 0.5f, 0.6f}, kPearlDark, kPanel);
        // Odd rows get violet light and even rows faintly glowing green, each a little narrower
        // than the trough it stands in.
        b.Box(at + Vector3{0, 0.5f, z}, {len - 1.0f, 0.35f, 0.45f},
              r % 2 ? kViolet : Paint(kGreen, 0.6f));
    }
    const int ribs = 3;
    for (int k = 0; k < ribs; ++k) {
        // Spreads the ribs from end to end, at x = -4, 0 and 4. Dividing by ribs - 1 means there
        // must be at least two ribs.
        float x = -len / 2 + len * static_cast<float>(k) / static_cast<float>(ribs - 1);
        Vector3 prev;
        for (int s = 0; s <= 4; ++s) {
            float a = engine::Mathf::PI * static_cast<float>(s) / 4;
            // Walks a half circle in four steps of 45 degrees, from the front foot at z = -2.8
            // over the crown to the back foot at 2.8. The first point only fills prev, since a
            // beam needs two ends. The crown's centre line is kept 0.06 under lot.h to leave room
            // for the beam's own thickness.
            Vector3 p = at + Vector3{x, rise * std::sin(a), -span / 2 * std::cos(a)};
            if (s > 0) b.Beam(prev, p, 0.15f, kWhite);
            prev = p;
        }
    }
    b.Box(at + Vector3{0, rise - 0.3f, 0}, {len, 0.3f, 1.4f}, Paint(kGlass, 0.3f));
    b.Box({3.4f, kPlotTop, -3.6f}, {1.2f, 1.0f, 0.8f}, kWhite, kGreen);
}

void MaglevStop(MeshBuilder& b, const Lot& lot) {
    Pad(b, lot);
    // The guideway on its pylons, the car floating on it, the platform and canopy beside.
    for (float x : {-4.0f, 0.0f, 4.0f}) b.Box({x, kPlotTop, 1.6f}, {0.6f, 1.4f, 0.6f}, kPearlDark);
    // The guideway's top is at 1.4 + 0.5 = 1.9 above the plot. The first capsule's underside is at
    // 2.7 - 0.75 = 1.95 and the second's at 2.0, and those small gaps make the train float. Raise
    // the rail and the cars must rise too.
    b.Box({0, kPlotTop + 1.4f, 1.6f}, {10.6f, 0.5f, 1.2f}, kWhite, kCyan);
    Capsule(b, {-1.2f, kPlotTop + 2.7f, 1.6f}, {2.6f, 0.75f, 0.8f}, kWhite);
    // The second car reaches from x = 1.3 to 5.1 and the first from -3.8 to 1.4, so they overlap
    // by 0.1 and read as one train.
    Capsule(b, {3.2f, kPlotTop + 2.7f, 1.6f}, {1.9f, 0.7f, 0.75f}, kWhite);
    b.Box({0.4f, kPlotTop + 2.7f, 0.8f}, {8.0f, 0.3f, 0.05f}, kCyan);
    b.Box({0, kPlotTop, -1.4f}, {8.4f, 1.0f, 2.4f}, kPearl, kWhite);
    b.Box({0, kPlotTop + 1.0f, -0.25f}, {8.4f, 0.05f, 0.15f}, kCyan);
    for (float x : {-3.0f, 3.0f})
        b.Box({x, kPlotTop + 1.0f, -2.2f}, {0.2f, lot.h - kPlotTop - 1.6f, 0.2f}, kPearlDark);
    {
        // The canopy starts at lot.h - 0.6, which is where the posts end, and its arc rises 0.6,
        // so the crest meets lot.h.
        MeshBuilder::Frame f(b, {0, lot.h - 0.6f, -1.2f}, 0);
        std::vector<Vector2> arc;
        for (int k = 0; k <= 4; ++k) {
            // Five points trace a flattened half ellipse from x = 4.8 to -4.8; the straight line
            // between the two ends closes the underside.
            float a = engine::Mathf::PI * static_cast<float>(k) / 4;
            arc.push_back({std::cos(a) * 4.8f, std::sin(a) * 0.6f});
        }
        b.Extrude({0, 0, 0}, arc, 3.4f, kWhite, Paint(kGlass, 0.3f));
    }
    // Benches and the glowing sign on the platform.
    for (float x : {-1.6f, 1.6f})
        b.Box({x, kPlotTop + 1.0f, -1.8f}, {1.2f, 0.4f, 0.4f}, kPearlDark, kWhite);
    b.Box({0, kPlotTop + 2.2f, -2.2f}, {1.6f, 0.6f, 0.1f}, kCyan);
    b.Box({0, kPlotTop + 1.0f, -2.2f}, {0.12f, 1.2f, 0.12f}, kPearlDark);
}

void EcoResidence(MeshBuilder& b, const Lot& lot) {
    Pad(b, lot);
    Paint window = Paint(kGlass, 0.3f);
    // Floors stacked off-centre, each with planters and trees; solar glass on the roof.
    const int floors = 4;
    // The 1.6 taken off before dividing is the roof piece's 0.3 offset plus its 1.3 height, so the
    // solar roof ends at lot.h whatever the storey height comes to.
    float floorH = (lot.h - kPlotTop - 1.6f) / floors;
    for (int k = 0; k < floors; ++k) {
        // Even floors shift left and back, odd floors right and forward, so that each slab juts
        // out from under the floor above it.
        float dx = (k % 2 ? 0.6f : -0.6f), dz = (k % 2 ? -0.4f : 0.4f);
        Vector3 at{dx, kPlotTop + floorH * static_cast<float>(k), 0.6f + dz};
        b.Box(at, {7.0f, floorH - 0.3f, 6.0f}, window, kWhite);
        b.Box(at + Vector3{0, floorH - 0.3f, 0}, {8.0f, 0.3f, 7.0f}, kWhite, kGreen);
        b.Windows(at, {7.0f, floorH - 0.3f, 6.0f}, 1, 4, 0.0f, floorH - 0.3f, 0.1f, 1.0f,
                  Paint(kWhite), kFront | kLeft);
        // The tree goes on the side its own floor is shifted to. On an even floor it stands at x =
        // -0.6 - 3.4 = -4.0, while the room above starts at -2.9, so the trunk does not run
        // through the walls.
        b.Tree(at + Vector3{k % 2 ? 3.4f : -3.4f, floorH, -3.0f}, 1.3f, TreeKind::Round, kGreenDark,
               kTrunk);
    }
    b.Taper({0, kPlotTop + floorH * floors + 0.3f, 0.6f}, {5.0f, 4.0f}, {4.6f, 3.6f}, 1.3f,
            kPearlDark, kSolar);
    b.Tree({-4.4f, kPlotTop, -4.4f}, 3.0f, TreeKind::Round, kGreenDark, kTrunk);
}

void HologramTheatre(MeshBuilder& b, const Lot& lot) {
    Pad(b, lot);
    // A ring of white seating under a dome of light; hologram shapes float above.
    b.Ring({0, kPlotTop, 0.4f}, 5.4f, 4.6f, 1.4f, 12, kWhite);
    b.Cylinder({0, kPlotTop, 0.4f}, 4.6f, 4.6f, 0.2f, 12, kPearlDark, kPanel);
    b.Dome({0, kPlotTop + 1.4f, 0.4f}, 5.0f, 4.6f, 12, 3, Paint(Rgb(140, 220, 255), 0.55f));
    b.Ring({0, kPlotTop + 1.4f, 0.4f}, 5.3f, 5.0f, 0.3f, 12, kCyan);
    // The top of the dome: 1.4 of seating wall plus 4.6 of dome. The large violet shape is centred
    // 1.4 above this with a half height of 1.4, so its lower tip just touches the dome.
    float y = kPlotTop + 1.4f + 4.6f;
    b.Octa({0, y + 1.4f, 0.4f}, {1.2f, 1.4f, 1.2f}, kViolet);
    b.Octa({-2.2f, y + 0.2f, -0.6f}, {0.6f, 0.7f, 0.6f}, kCyan);
    b.Octa({2.0f, y + 0.6f, 1.2f}, {0.5f, 0.6f, 0.5f}, Paint(Rgb(255, 120, 220), 0.9f));
    b.Ring({0, lot.h - 0.3f, 0.4f}, 1.8f, 1.5f, 0.3f, 8, kCyan);
    b.Box({0, kPlotTop, -5.2f}, {3.0f, 2.4f, 1.0f}, kWhite, kPearl);
    // The porch's front face is at z = -5.2 - 0.5 = -5.7. Setting the strip at -5.72 makes it
    // stand slightly proud of that face instead of lying in the same plane.
    b.Box({0, kPlotTop + 1.7f, -5.72f}, {2.6f, 0.5f, 0.05f}, kViolet);
    for (float x : {-4.6f, 4.6f})
        b.Tree({x, kPlotTop, -4.6f}, 2.2f, TreeKind::Round, kGreenDark, kTrunk);
}

// A robot arm on a base: two segments and a glowing wrist.
void RobotArm(MeshBuilder& b, Vector3 base, float s, float yaw) {
    MeshBuilder::Frame f(b, base, yaw);
    b.Cylinder({0, 0, 0}, s * 0.5f, s * 0.4f, s * 0.4f, 8, kPearlDark, kWhite);
    // Joints are in the arm's own frame and all scale with s, so one shape serves both sizes. At
    // yaw 0 the elbow leans back and the wrist reaches 1.4 s towards the front; yaw then swings
    // the whole arm about its base.
    Vector3 elbow{0, s * 2.2f, s * 0.6f}, wrist{0, s * 2.6f, -s * 1.4f};
    b.Beam({0, s * 0.4f, 0}, elbow, s * 0.4f, kOrange);
    b.Beam(elbow, wrist, s * 0.3f, kWhite);
    b.Octa(wrist, {s * 0.3f, s * 0.3f, s * 0.3f}, kCyan);
}

void RobotFactory(MeshBuilder& b, const Lot& lot) {
    Pad(b, lot);
    Vector3 at{0.6f, kPlotTop, 2.4f}, size{11.0f, 5.0f, 7.0f};
    b.Box(at, size, kWhite, kPearlDark);
    // The bands are 0.05 wider and deeper than the hall, so they stick out 0.025 on each side. At
    // equal size their faces would coincide with the walls and flicker.
    for (float y : {1.4f, 3.6f})
        b.Box(at + Vector3{0, y, 0}, {size.x + 0.05f, 0.2f, size.z + 0.05f}, kCyan);
    b.Windows(at, size, 1, 6, 2.0f, 1.2f, 0.7f, 0.8f, Paint(kGlass, 0.4f), kFront | kLeft);
    // Sawtooth of solar glass on the roof.
    for (int k = 0; k < 4; ++k) {
        // The -90 degree yaw lays the profile's x axis along the hall's depth, so each wedge
        // climbs from 0 at the front to 1.4 at the back. Wedges are 2.6 wide at a spacing of 2.7,
        // which leaves a thin gap between them.
        MeshBuilder::Frame f(b, at + Vector3{-4.1f + 2.7f * static_cast<float>(k), size.y, 0}, -90);
        b.Extrude({0, 0, 0}, {{-3.4f, 0}, {3.4f, 0}, {3.4f, 1.4f}}, 2.6f, kSolar, kWhite);
    }
    // The gantry crane over the yard, the tallest part, and the arms at work over a glowing line.
    float top = lot.h - kPlotTop;
    // The legs stop 0.8 short of the full height because the crane beam fills that last 0.8 up to
    // lot.h. The trolley hangs in the 0.8 below the beam.
    for (float x : {-5.2f, 5.6f})
        b.Box({x, kPlotTop, -3.4f}, {0.5f, top - 0.8f, 0.5f}, kPearlDark, kWhite);
    b.Box({0.2f, lot.h - 0.8f, -3.4f}, {11.4f, 0.8f, 0.7f}, kOrange, kWhite);
    b.Box({1.6f, lot.h - 1.6f, -3.4f}, {1.0f, 0.8f, 1.0f}, kWhite, kPanel);
    // The cable runs from the trolley's underside to 3.0 above the plot, the top of the load,
    // which starts at 2.2 and is 0.8 high. Moving the load means moving this end as well.
    b.Beam({1.6f, lot.h - 1.6f, -3.4f}, {1.6f, kPlotTop + 3.0f, -3.4f}, 0.12f, kPanel);
    b.Box({1.6f, kPlotTop + 2.2f, -3.4f}, {0.9f, 0.8f, 0.9f}, kOrange);
    b.Box({0, kPlotTop, -4.8f}, {11.0f, 0.3f, 1.0f}, kPanel, kCyan);
    // Using x * 10 as the yaw fans the arms out without a table of angles: -36, 4 and 42 degrees
    // for these three.
    for (float x : {-3.6f, 0.4f, 4.2f}) RobotArm(b, {x, kPlotTop, -3.0f}, 1.0f, x * 10);
    for (float x : {-1.6f, 2.2f}) RobotArm(b, {x, kPlotTop, -5.2f}, 0.7f, x * 10);
    for (float x : {-1.6f, 2.2f, 5.4f})
        b.Box({x, kPlotTop + 0.3f, -4.8f}, {0.8f, 0.6f, 0.8f}, kOrange);
}

void VerticalFarm(MeshBuilder& b, const Lot& lot) {
    Pad(b, lot);
    // Green floors stacked round a white core, each lit violet from beneath.
    const int floors = 7;
    float crown = 2.2f;
    // Seven equal storeys share what is left under the crown. Within each one, the plate takes the
    // first 0.3, the plants 0.45 of the storey, and the violet lamp the last 0.15, tight under the
    // next plate.
    float floorH = (lot.h - kPlotTop - crown) / floors;
    Vector3 at{0.4f, kPlotTop, 0.6f};
    b.Cylinder(at, 1.4f, 1.4f, lot.h - kPlotTop - crown, 6, kWhite, kWhite);
    for (int k = 0; k < floors; ++k) {
        Vector3 f = at + Vector3{0, floorH * static_cast<float>(k), 0};
        // Each plate is 0.14 smaller in radius than the one below, from 4.6 at the bottom to 3.76
        // at the seventh, which gives the tower its slight taper.
        float r = 4.6f - 0.14f * static_cast<float>(k);
        b.Cylinder(f, r, r, 0.3f, 6, kWhite, kWhite, 30);
        b.Cylinder(f + Vector3{0, 0.3f, 0}, r - 0.3f, r - 0.3f, floorH * 0.45f, 6,
                   Paint(kGreen, 0.25f), kGreenDark, 30);
        b.Cylinder(f + Vector3{0, floorH - 0.15f, 0}, r - 0.6f, r - 0.6f, 0.15f, 6, kViolet,
                   kViolet, 30);
        for (int c = 0; c < 2; ++c) {
            // Two posts stand opposite each other and turn a quarter on every other floor: 45 and
            // 225 degrees on even floors, 135 and 315 on odd ones.
            float a =
                (45.0f + 180.0f * static_cast<float>(c) + 90.0f * static_cast<float>(k % 2)) * kDeg;
            b.Box(f + Vector3{(r - 0.25f) * std::cos(a), 0.3f, (r - 0.25f) * std::sin(a)},
                  {0.25f, floorH - 0.3f, 0.25f}, kPearlDark);
        }
    }
    // The cone is 1.6 high and ends 0.6 under lot.h. The violet tip spans the last 0.8, so the two
    // overlap by 0.2 and no gap shows between them.
    b.Cylinder(at + Vector3{0, lot.h - kPlotTop - crown, 0}, 2.4f, 1.2f, crown - 0.6f, 8, kGlass,
               kSolar);
    b.Octa(at + Vector3{0, lot.h - kPlotTop - 0.4f, 0}, {0.35f, 0.4f, 0.35f}, kViolet);
}

void HyperloopTerminal(MeshBuilder& b, const Lot& lot) {
    Pad(b, lot);
    // Two vacuum tubes across the plot on pylons, the capsule in its glass section.
    for (float z : {2.6f, 4.6f}) {
        for (float x : {-5.4f, 0.0f, 5.4f}) b.Box({x, kPlotTop, z}, {0.6f, 2.0f, 0.6f}, kPearlDark);
        // Turns the cylinder's upright axis to lie along x, so the heights given inside this frame
        // are positions along the tube. The pylons come first because they need the upright axes.
        // The centre at 2.8 less the radius of 0.8 rests the tube on the 2.0 high pylons.
        MeshBuilder::Frame f(b, {0, kPlotTop + 2.8f, z}, Quaternion::Euler(0, 0, 90));
        b.Cylinder({0, -7.3f, 0}, 0.8f, 0.8f, 14.6f, 10, kWhite, kWhite);
        for (float y : {-4.0f, 0.0f, 4.0f})
            b.Cylinder({0, y, 0}, 0.86f, 0.86f, 0.3f, 10, kCyan, kCyan);
    }
    // The terminal: a white lens with a tall sail-shaped canopy crowned by a beacon.
    Vector3 t{-0.6f, kPlotTop, -2.6f};
    b.Lathe(t, {{4.4f, 0}, {4.6f, 1.2f}, {3.9f, 2.6f}, {2.2f, 3.4f}, {0, 3.6f}}, 12,
            {Paint(kGlass, 0.3f), kWhite, kWhite}, false);
    b.Ring(t + Vector3{0, 1.2f, 0}, 4.65f, 4.4f, 0.25f, 12, kCyan);
    b.Windows(t, {7.2f, 2.6f, 7.2f}, 1, 3, 0.3f, 0.9f, 0.6f, 0.8f, Lights(lot), kFront | kLeft);
    {
        MeshBuilder::Frame f(b, t + Vector3{1.6f, 3.2f, 0.4f}, 30);
        // The sail rises to a beacon that marks the terminal across the city.
        const float sail = lot.h - kPlotTop - 3.2f, beacon = 0.5f;
        b.Extrude({0, 0, 0},
                  {{-1.6f, 0}, {1.2f, 0}, {0.5f, sail - 2 * beacon}, {0.1f, sail - 2 * beacon}},
                  0.4f, kWhite, kCyan);
        // The beacon is centred one half height below the sail's full height, so its upper tip is
        // at lot.h and its lower tip meets the cut-off top of the extruded sail. The sail must
        // stay taller than twice the beacon, or the profile turns inside out.
        b.Octa({0.3f, sail - beacon, 0.2f}, {0.45f, beacon, 0.45f}, kCyan);
    }
    Capsule(b, {3.6f, kPlotTop + 2.8f, 2.6f}, {1.6f, 0.55f, 0.55f}, kOrange);
}

void FloatingGardenTower(MeshBuilder& b, const Lot& lot) {
    Pad(b, lot);
    Paint window = Lights(lot);
    // A slender white tower; garden discs hover round it, lit from below.
    Vector3 at{0.4f, kPlotTop, 0.6f};
    float top = lot.h - kPlotTop - 2.2f;
    b.Cylinder(at, 1.6f, 1.1f, top, 8, kWhite, kWhite, 22.5f);
    // The cast rounds down, so a part storey at the top gets no band. A shaft of 21.8 gives 13.6,
    // hence 13 storeys, and the loop lights storeys 0, 2, 4 and so on to 12.
    int floors = static_cast<int>(top / 1.6f);
    for (int k = 0; k < floors; k += 2)
        b.Cylinder(at + Vector3{0, 1.0f + 1.6f * static_cast<float>(k), 0},
                   1.6f - 0.5f * static_cast<float>(k) / floors + 0.04f,
                   1.58f - 0.5f * static_cast<float>(k + 1) / floors + 0.04f, 0.5f, 8, window,
                   window, 22.5f);
    b.Antenna(at + Vector3{0, top, 0}, 2.2f, kPearlDark, kCyan);
    // One hovering garden: angle round the tower in degrees, distance from its axis, height above
    // the plot, and disc radius. The heights are fixed and do not scale with lot.h, so a much
    // shorter lot would leave the upper discs above the shaft.
    struct Disc {
        float a, r, y, size;
    } discs[] = {{200, 4.2f, 4.0f, 2.6f},
                 {320, 4.0f, 8.5f, 2.2f},
                 {80, 4.4f, 12.0f, 2.4f},
                 {150, 3.6f, 16.0f, 1.9f},
                 {260, 3.2f, 19.5f, 1.6f}};
    for (const Disc& d : discs) {
        float a = d.a * kDeg;
        Vector3 c{at.x + d.r * std::cos(a), kPlotTop + d.y, at.z + d.r * std::sin(a)};
        // The bowl starts 0.6 below c and is 0.9 deep, so its rim is at c.y + 0.3, the height at
        // which the trees are planted. The first profile segment, the underside, is the glowing
        // one.
        b.Lathe(c - Vector3{0, 0.6f, 0},
                {{0, 0}, {d.size * 0.7f, 0.4f}, {d.size, 0.6f}, {d.size, 0.9f}}, 8,
                {kCyan, kWhite, kWhite}, true);
        b.Tree(c + Vector3{0, 0.3f, 0}, d.size * 1.2f, TreeKind::Round, kGreenDark, kTrunk);
        b.Tree(c + Vector3{d.size * 0.5f, 0.3f, d.size * 0.3f}, d.size * 0.7f, TreeKind::Round,
               kGreen, kTrunk);
    }
}

void FusionPowerPlant(MeshBuilder& b, const Lot& lot) {
    Pad(b, lot);
    // The great ring reactor standing on its cradle, its core glowing; cooling fins round it.
    Vector3 c{0, kPlotTop + 12.2f, 2.0f};
    const float R = 9.0f, tube = 1.6f;
    {
        MeshBuilder::Frame f(b, c, Quaternion::Euler(-90, 45, 0));
        std::vector<Vector2> circle;
        for (int k = 0; k <= 8; ++k) {
            // Nine points for eight segments: the last angle, 270, falls on the first, -90, and
            // closes the tube's cross-section. The paint list holds one entry per segment, so a
            // different step count needs a different list.
            float a = (-90.0f + 360.0f * static_cast<float>(k) / 8) * kDeg;
            circle.push_back({R * 0.62f + tube * std::cos(a), tube * std::sin(a)});
        }
        b.Lathe({0, 0, 0}, circle, 20,
                {kWhite, kWhite, kPearl, kPearl, kWhite, kWhite, kPearl, kPearl}, false);
        // The tube's inner wall is at 9 * 0.62 - 1.6 = 3.98. The glowing ring's outer radius is
        // 0.1 more, so it sinks into the tube rather than hanging free.
        b.Ring({0, -0.4f, 0}, R * 0.62f - tube + 0.1f, R * 0.62f - tube - 0.5f, 0.8f, 20, kCyan);
        b.Cylinder({0, -0.3f, 0}, 1.8f, 1.8f, 0.6f, 10, kViolet, kCyan);
        for (int k = 0; k < 6; ++k) {
            float a = 60.0f * static_cast<float>(k) * kDeg;
            // Spokes run every 60 degrees from the hub's edge at 1.8 to the tube's inner wall.
            // They lie in the frame's x-z plane, which the frame has stood upright.
            b.Beam({1.8f * std::cos(a), 0, -1.8f * std::sin(a)},
                   {(R * 0.62f - tube) * std::cos(a), 0, -(R * 0.62f - tube) * std::sin(a)}, 0.35f,
                   kPearlDark);
        }
    }
    for (float s : {-1.0f, 1.0f})
        b.Taper({s * 3.0f, kPlotTop, 2.0f + s * 3.0f}, {2.6f, 2.6f}, {1.4f, 1.4f}, 6.0f, kPearlDark,
                kWhite);
    // Cooling fins in rows either side, glowing at their edges.
    for (int k = 0; k < 6; ++k)
        for (float s : {-1.0f, 1.0f}) {
            Vector3 at{s * (5.6f + 0.0f), kPlotTop, -5.6f + 1.2f * static_cast<float>(k)};
            b.Box(at, {2.4f, 3.0f - 0.2f * static_cast<float>(k), 0.3f}, kWhite, kCyan);
        }
    b.Box({0, kPlotTop, -5.6f}, {6.0f, 2.2f, 2.4f}, kWhite, kPanel);
    b.Windows({0, kPlotTop, -5.6f}, {6.0f, 2.2f, 2.4f}, 1, 4, 0.6f, 1.0f, 0.6f, 0.8f, Lights(lot),
              kFront | kLeft);
    // The mast starts on the control hall's roof, 2.2 above the plot, and takes all the remaining
    // height, so it carries the model up to lot.h.
    b.Antenna({0, kPlotTop + 2.2f, -5.6f}, lot.h - kPlotTop - 2.2f, kPearlDark, kViolet);
}

void PresidentialCapitol(MeshBuilder& b, const Lot& lot) {
    Pad(b, lot);
    Paint window = Lights(lot);
    // Stepped white plinth, then tiers of arches, the glass dome and its spire.
    b.Taper({0, kPlotTop, 0.4f}, {15.0f, 14.0f}, {14.0f, 13.0f}, 1.0f, kPearl, kWhite);
    b.Taper({0, kPlotTop + 1.0f, 0.4f}, {11.0f, 10.0f}, {10.4f, 9.4f}, 1.0f, kPearl, kWhite);
    {
        // With this yaw the ramp climbs from z = -6.0 inwards to -3.6, rising 2.0 in all, the
        // height of both plinth steps together.
        MeshBuilder::Frame f(b, {0, kPlotTop, -6.0f}, -90);
        b.Extrude({0, 0, 0}, {{0, 0}, {2.4f, 0}, {2.4f, 2.0f}}, 4.0f, kWhite, kPearl);
    }
    // Low wings either side, their roofs planted.
    for (float s : {-1.0f, 1.0f}) {
        Vector3 wing{s * 5.4f, kPlotTop + 1.0f, 0.4f};
        b.Box(wing, {3.0f, 2.6f, 8.0f}, kWhite, kGreen);
        // Only the outer side and the front of a wing get windows, since its inner side faces the
        // central tiers.
        b.Windows(wing, {3.0f, 2.6f, 8.0f}, 1, 4, 0.6f, 1.4f, 0.6f, 0.8f, window,
                  s < 0 ? kLeft | kFront : kRight | kFront, WindowShape::Arched);
        b.Tree(wing + Vector3{0, 2.6f, 2.4f}, 1.4f, TreeKind::Round, kGreenDark, kTrunk);
        b.Tree(wing + Vector3{0, 2.6f, -2.2f}, 1.2f, TreeKind::Round, kGreen, kTrunk);
    }
    float y = kPlotTop + 2.0f;
    // One drum of the central tower: radius, height and number of arches. The arch count is also
    // the number of sides of the drum, so that each flat face carries exactly one arch.
    struct Tier {
        float r, h;
        int arches;
    } tiers[3] = {{4.6f, 5.0f, 12}, {3.6f, 4.2f, 10}, {2.8f, 3.4f, 8}};
    for (const Tier& t : tiers) {
        b.Cylinder({0, y, 0.4f}, t.r, t.r, t.h, t.arches, kWhite, kPearl);
        for (int k = 0; k < t.arches; ++k) {
            // Half a step is added so that arches fall on the middles of the faces, not on the
            // corners: with 12 sides they are at 15, 45, 75 degrees and so on.
            float a = (180.0f / static_cast<float>(t.arches) +
                       360.0f * static_cast<float>(k) / static_cast<float>(t.arches)) *
                      kDeg;
            // The distance from the axis to the middle of a flat face, which is less than the
            // corner radius: 4.6 * cos(15 degrees) = 4.44 for the lowest drum. Using t.r would
            // leave the arches hanging in front of the wall.
            float rr = t.r * std::cos(engine::Mathf::PI / static_cast<float>(t.arches));
            // The yaw turns the frame's front, its -z side, straight outwards at angle a. Dividing
            // by kDeg brings a back to degrees, and the minus sign is there because yaw runs the
            // opposite way round from a.
            MeshBuilder::Frame f(b, {rr * std::cos(a), y, 0.4f + rr * std::sin(a)}, -a / kDeg - 90);
            b.Opening({0, 0, 0}, {1, t.h, 0}, kFront, 0, t.r * 0.4f, t.h * 0.75f, window,
                      WindowShape::Arched, 0.3f);
        }
        y += t.h;
        b.Cylinder({0, y, 0.4f}, t.r + 0.3f, t.r + 0.3f, 0.3f, t.arches, kPearl, kWhite);
        b.Ring({0, y + 0.3f, 0.4f}, t.r + 0.3f, t.r + 0.1f, 0.12f, t.arches, kCyan);
        // y carries the running height, so each drum starts on top of the last cornice. After the
        // third it has risen by 13.5 from the plinth, and the dome fills what is left under the
        // 5.0 spire.
        y += 0.3f;
    }
    float spire = 5.0f;
    b.Dome({0, y, 0.4f}, 2.8f, lot.h - y - spire, 12, 4, Paint(kGlass, lot.lit ? 0.5f : 0.2f));
    b.Ring({0, y, 0.4f}, 2.9f, 2.6f, 0.4f, 12, kCyan);
    // The spire starts 0.3 below the dome's top so that its foot is buried in the glass.
    b.Cylinder({0, lot.h - spire - 0.3f, 0.4f}, 0.5f, 0.05f, spire + 0.3f, 6, kWhite, kWhite);
    b.Octa({0, lot.h - spire * 0.6f, 0.4f}, {0.35f, 0.35f, 0.35f}, kCyan);
    // Flags, the fountain before the stair and cypresses at the corners.
    for (float x : {-2.6f, 2.6f})
        b.Flag({x, kPlotTop + 1.0f, -5.4f}, 4.0f, 0.6f, kPearlDark,
               x < 0 ? kViolet.color : kCyan.color);
    b.Cylinder({0, kPlotTop, -7.0f}, 1.0f, 1.0f, 0.3f, 8, kWhite, Paint(kGlass, 0.6f));
    for (float x : {-6.4f, 6.4f})
        for (float z : {-5.4f, 6.2f})
            b.Tree({x, kPlotTop + 1.0f, z}, 2.6f, TreeKind::Cypress, kGreenDark, kTrunk);
}

void ArcologyPyramid(MeshBuilder& b, const Lot& lot) {
    Pad(b, lot);
    Paint window = Lights(lot);
    // Terraces of glass city, each rim planted with forest, stepping up to a lit apex.
    const int tiers = 7;
    float apex = 4.0f;
    float tierH = (lot.h - kPlotTop - apex) / tiers;
    float y = kPlotTop;
    for (int k = 0; k < tiers; ++k) {
        // Each terrace is 1.9 narrower than the one below, but its walls lean in by only 1.0,
        // which leaves a ledge 0.45 wide on every side for the trees. The apex base continues the
        // same steps: 15.2 - 1.9 * 7 = 1.9.
        float s = 15.2f - 1.9f * static_cast<float>(k);
        b.Taper({0, y, 0.2f}, {s, s}, {s - 1.0f, s - 1.0f}, tierH, Paint(kGlassDeep, 0.1f), kGreen);
        b.Windows({0, y, 0.2f}, {s - 0.5f, tierH, s - 0.5f}, 1, 1, tierH * 0.3f, tierH * 0.4f, 1.0f,
                  0.5f, window, kAllSides, WindowShape::Band);
        y += tierH;
        // Integer division drops one tree for every two terraces: 4, 4, 3, 3, 2, 2, 1. The lower
        // bound of 1 matters only if more tiers are added.
        int trees = std::max(1, 4 - k / 2);
        for (int t = 0; t < trees; ++t) {
            float along = -(s - 1.6f) / 2 +
                          (s - 1.6f) * (static_cast<float>(t) + 0.5f) / static_cast<float>(trees);
            // y has already moved up to this terrace's roof. The offset (s - 1.5) / 2 falls on the
            // ledge: on the lowest terrace it is 6.85, between the next wall at 6.65 and the rim
            // at 7.1. Trees go along the front and left edges only.
            b.Tree({along, y, 0.2f - (s - 1.5f) / 2}, 1.4f, TreeKind::Round, kGreenDark, kTrunk);
            b.Tree({-(s - 1.5f) / 2, y, 0.2f + along}, 1.2f, TreeKind::Round, kGreen, kTrunk);
        }
    }
    b.Taper({0, y, 0.2f}, {15.2f - 1.9f * tiers, 15.2f - 1.9f * tiers}, {0, 0}, apex,
            Paint(kGlass, 0.4f), kWhite);
    b.Octa({0, lot.h - 0.6f, 0.2f}, {0.4f, 0.6f, 0.4f}, kCyan);
    {
        MeshBuilder::Frame f(b, {0, kPlotTop, -7.4f}, -90);
        b.Extrude({0, 0, 0}, {{0, 0}, {4.0f, 0}, {4.0f, tierH * 2}}, 1.6f, kWhite, kCyan);
    }
}

// A lattice launch tower, its top at base.y + h.
void LaunchTower(MeshBuilder& b, Vector3 base, float h, float w) {
    const int levels = 8;
    for (int k = 0; k < levels; ++k) {
        // Both ends of a level are computed from k instead of being added up, so neighbouring
        // levels meet exactly and the last one ends at h.
        float y0 = h * static_cast<float>(k) / levels, y1 = h * static_cast<float>(k + 1) / levels;
        for (float sx : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f})
                b.Beam(base + Vector3{sx * w, y0, sz * w}, base + Vector3{sx * w, y1, sz * w},
                       0.25f, kPearlDark);
        // The cross braces cover just the front and left faces; the other two stay open.
        b.Beam(base + Vector3{-w, y0, -w}, base + Vector3{w, y1, -w}, 0.1f, kWhite);
        b.Beam(base + Vector3{-w, y0, -w}, base + Vector3{-w, y1, w}, 0.1f, kWhite);
    }
    b.Box(base + Vector3{0, h - 0.4f, 0}, {2 * w + 0.6f, 0.4f, 2 * w + 0.6f}, kPearl, kCyan);
}

void Spaceport(MeshBuilder& b, const Lot& lot) {
    Pad(b, lot);
    // The pad, the rocket standing on it between its towers, the comet-shaped terminal.
    Vector3 padAt{2.6f, kPlotTop, 2.6f};
    b.Cylinder(padAt, 4.2f, 4.2f, 0.8f, 12, kPearlDark, kPanel);
    b.Ring(padAt + Vector3{0, 0.8f, 0}, 3.6f, 3.2f, 0.05f, 12, kCyan);
    float rocketBase = kPlotTop + 0.8f;
    // The rocket's full length, from the pad's surface to lot.h. The upper hull points are
    // fractions of it, so a taller lot stretches the body while the 1.2 high engine skirt keeps
    // its size.
    float rh = lot.h - rocketBase;
    b.Lathe(padAt + Vector3{0, 0.8f, 0},
            {{1.0f, 0},
             {1.3f, 1.2f},
             {1.3f, rh * 0.62f},
             {1.1f, rh * 0.78f},
             {0.5f, rh * 0.93f},
             {0, rh}},
            10, {Paint(kOrange, 0.6f), kWhite, kWhite, kWhite, kPanel}, false);
    for (int k = 0; k < 4; ++k) {
        // In degrees, unlike most angles here, because it goes straight to the Frame as a yaw and
        // not to std::cos.
        float a = (45.0f + 90.0f * static_cast<float>(k));
        MeshBuilder::Frame f(b, padAt + Vector3{0, 0.8f, 0}, a);
        b.Extrude({0, 0, -1.4f}, {{-0.1f, 0}, {0.1f, 0}, {0.1f, 4.2f}, {-0.1f, 3.0f}}, 1.4f, kWhite,
                  kPanel);
    }
    b.Ring(padAt + Vector3{0, rh * 0.5f, 0}, 1.34f, 1.3f, 0.6f, 10, kCyan);
    LaunchTower(b, padAt + Vector3{-2.6f, 0.8f, 2.6f}, rh * 0.8f, 0.8f);
    // The access arm is at 0.7 of the rocket's length, under the tower's top at 0.8. Its inner end
    // is about 1.13 from the axis, where the hull's radius is about 1.2, so it just reaches into
    // the skin.
    b.Beam(padAt + Vector3{-2.0f, 0.8f + rh * 0.7f, 2.0f},
           padAt + Vector3{-0.8f, 0.8f + rh * 0.7f, 0.8f}, 0.4f, kPearlDark);
    LaunchTower(b, padAt + Vector3{2.6f, 0.8f, -2.6f}, rh * 0.55f, 0.6f);
    // The terminal: a teardrop with its tail trailing behind like a comet.
    {
        MeshBuilder::Frame f(b, {-3.6f, kPlotTop + 1.4f, -3.6f}, 45);
        {
            // This second frame works inside the first one and lays the teardrop on its side,
            // stretched by the scale. It has to end before the base box is drawn, or the box would
            // be tipped over and stretched as well.
            MeshBuilder::Frame g(b, {0, 0, 0}, Quaternion::Euler(0, 0, 90), {1.4f, 2.2f, 2.0f});
            b.Lathe({0, -1.2f, 0}, {{0, 0}, {1.0f, 0.6f}, {0.9f, 1.4f}, {0.5f, 2.6f}, {0, 3.4f}},
                    10, {Paint(kGlass, 0.4f), kWhite, kWhite, kWhite}, false);
        }
        b.Box({-1.0f, -1.4f, 0}, {3.4f, 1.4f, 2.0f}, kPearlDark, kWhite);
    }
    b.Box({-3.6f, kPlotTop, -3.6f}, {0.4f, 0.05f, 5.0f}, kCyan);
}

void SkyCityPlatform(MeshBuilder& b, const Lot& lot) {
    Pad(b, lot);
    // Clouds below, the floating disc with its glowing underside and the towers on it.
    const Color cloud = Rgb(252, 252, 255), cloudShade = Rgb(228, 234, 246);
    for (int k = 0; k < 6; ++k) {
        float a = (360.0f / 6 * static_cast<float>(k) + 15) * kDeg;
        // Clouds alternate between radius 4.6 and 5.8, while their heights repeat every three, so
        // the ring of six does not look regular.
        float r = 4.6f + (k % 2) * 1.2f;
        MeshBuilder::Frame f(
            b,
            {r * std::cos(a), kPlotTop + 2.6f + static_cast<float>(k % 3) * 0.8f, r * std::sin(a)},
            0, {1.6f, 0.8f, 1.4f});
        b.Sphere({0, 0, 0}, 1.6f, 7, 4, k % 2 ? cloud : cloudShade);
    }
    float disc = kPlotTop + 14.0f;
    // The profile is 3.0 deep and starts 3.0 below disc, so its rim ends level with the deck on
    // which the towers and trees stand. The violet thruster below ends where the hull begins.
    b.Lathe({0, disc - 3.0f, 0}, {{0.8f, 0}, {4.0f, 1.6f}, {7.2f, 2.6f}, {7.6f, 3.0f}}, 16,
            {kCyan, kPearl, kPearlDark}, true);
    b.Cylinder({0, disc - 4.6f, 0}, 0.6f, 1.2f, 1.6f, 8, kViolet, kCyan);
    Paint window = Lights(lot);
    // One tower: position on the deck, base radius, and height as a share of the space between the
    // deck and lot.h.
    struct T {
        float x, z, r, h;
    } towers[] = {{0.4f, 0.6f, 1.8f, 1.0f},  {-3.6f, 2.4f, 1.3f, 0.62f},
                  {3.4f, -2.6f, 1.4f, 0.7f}, {-2.6f, -3.4f, 1.1f, 0.48f},
                  {3.6f, 3.0f, 1.2f, 0.55f}, {-4.4f, -0.6f, 0.9f, 0.4f}};
    for (const T& t : towers) {
        float h = (lot.h - disc) * t.h;
        // A share of exactly 1.0 marks the main tower, which gets a tall pointed crown; the others
        // get a low dome. The literal compares exactly, but a share of 0.99 would turn the main
        // tower into a domed one.
        float crown = t.h == 1.0f ? 6.0f : 1.2f;
        Vector3 at{t.x, disc, t.z};
        b.Cylinder(at, t.r, t.r * 0.8f, h - crown, 8, kWhite, kPearl, 22.5f);
        // Rounded down: a tower 12 high with a crown of 1.2 has 10.8 of wall, which gives 7
        // storeys and bands at 1, 3 and 5.
        int floors = static_cast<int>((h - crown) / 1.4f);
        for (int f = 1; f < floors; f += 2) {
            // Follows the wall as it narrows to 0.8 of its base radius, measured at the middle of
            // the storey, plus 0.04 so that the band stands out from the wall.
            float fr = t.r -
                       0.2f * t.r * (static_cast<float>(f) + 0.5f) / static_cast<float>(floors) +
                       0.04f;
            b.Cylinder(at + Vector3{0, 0.8f + 1.4f * static_cast<float>(f), 0}, fr, fr, 0.5f, 8,
                       window, window, 22.5f);
        }
        if (t.h == 1.0f) {
            b.Cylinder(at + Vector3{0, h - crown, 0}, t.r * 0.8f, 0.05f, crown, 8, kGlass, kGlass,
                       22.5f);
        } else {
            b.Dome(at + Vector3{0, h - crown, 0}, t.r * 0.8f, crown, 8, 2, kGlass, 22.5f);
        }
    }
    for (int k = 0; k < 5; ++k) {
        float a = (20.0f + 72.0f * static_cast<float>(k)) * kDeg;
        b.Tree({6.0f * std::cos(a), disc, 6.0f * std::sin(a)}, 1.6f, TreeKind::Round, kGreenDark,
               kTrunk);
    }
    // Skyways between the towers, drones round the platform.
    b.Beam({0.4f, disc + 8.0f, 0.6f}, {-3.6f, disc + 8.0f, 2.4f}, 0.5f, kCyan);
    // The skyway ends repeat the positions of the main tower and two neighbours from the table, so
    // they must be changed with it. Their heights above the deck are fixed, and those towers must
    // stay taller than that.
    b.Beam({0.4f, disc + 10.0f, 0.6f}, {3.4f, disc + 10.0f, -2.6f}, 0.5f, kCyan);
    for (int k = 0; k < 3; ++k) {
        float a = (60.0f + 120.0f * static_cast<float>(k)) * kDeg;
        Drone(b,
              {6.4f * std::cos(a), disc + 4.0f + 2.0f * static_cast<float>(k), 6.4f * std::sin(a)},
              0.6f);
    }
}

void SpaceElevator(MeshBuilder& b, const Lot& lot) {
    Pad(b, lot);
    Paint window = Lights(lot);
    // The base station: a broad ring of halls with docks, the anchor tower, the ribbon rising from
    // it.
    b.Ring({0, kPlotTop, 0}, 7.6f, 5.2f, 3.2f, 16, kWhite);
    for (int k = 0; k < 16; ++k) {
        // Eleven and a quarter degrees is half of one of the 16 sides, so each window sits at the
        // middle of a face. The frame's yaw turns it outwards, as for the arches of the capitol.
        float a = (11.25f + 22.5f * static_cast<float>(k)) * kDeg;
        MeshBuilder::Frame f(b, {7.55f * std::cos(a), kPlotTop + 1.0f, 7.55f * std::sin(a)},
                             -a / kDeg - 90);
        b.Box({0, 0, -0.05f}, {1.4f, 1.2f, 0.1f}, window);
    }
    b.Ring({0, kPlotTop + 3.2f, 0}, 7.7f, 7.2f, 0.3f, 16, kCyan);
    b.Ring({0, kPlotTop + 3.5f, 0}, 6.8f, 5.8f, 0.6f, 16, kPearl);
    b.Ring({0, kPlotTop + 4.1f, 0}, 5.6f, 4.6f, 1.8f, 12, kWhite);
    b.Windows({0, kPlotTop + 4.1f, 0}, {7.6f, 1.8f, 7.6f}, 1, 3, 0.5f, 0.9f, 0.6f, 0.8f, window);
    for (int k = 0; k < 4; ++k) {
        float a = (45.0f + 90.0f * static_cast<float>(k)) * kDeg;
        Vector3 foot{6.2f * std::cos(a), kPlotTop + 3.2f, 6.2f * std::sin(a)};
        // The leg leans in from radius 6.2 to 1.4 at height 14. The central shaft is 1.6 wide in
        // radius there, so the leg's upper end disappears into it.
        b.Beam(foot, {1.4f * std::cos(a), kPlotTop + 14.0f, 1.4f * std::sin(a)}, 0.7f, kPearl);
        b.Cylinder(foot, 0.9f, 0.9f, 1.0f, 8, kPearlDark, kCyan);
        // Shuttle pads between the legs.
        float p = (90.0f * static_cast<float>(k)) * kDeg;
        Vector3 padAt{6.2f * std::cos(p), kPlotTop + 3.2f, 6.2f * std::sin(p)};
        b.Cylinder(padAt, 1.1f, 1.1f, 0.4f, 8, kPanel, kPanel);
        // The pod's underside is at 0.9 - 0.45 = 0.45 and the pad's top at 0.4, so it hovers by
        // 0.05.
        Capsule(b, padAt + Vector3{0, 0.9f, 0}, {0.9f, 0.45f, 0.5f}, kOrange, 6);
    }
    b.Cylinder({0, kPlotTop, 0}, 3.2f, 1.6f, 14.0f, 12, kPearl, kWhite);
    b.Windows({0, kPlotTop, 0}, {4.4f, 12.0f, 4.4f}, 4, 1, 1.0f, 2.8f, 0.5f, 0.3f, window,
              kAllSides, WindowShape::Band);
    // The shaft narrows by 1.6 over 14, about 0.115 per unit of height, so this radius keeps every
    // collar 0.3 clear of the wall: 2.93 at height 5 against a wall of 2.63. The inner radius is
    // hidden inside the shaft.
    for (float y : {5.0f, 9.0f, 13.4f})
        b.Ring({0, kPlotTop + y, 0}, 3.2f - 0.115f * y + 0.3f, 1.0f, 0.4f, 12, kCyan);
    // The ribbon: paler the higher it goes, a glowing seam up its face, climbers on it lit like
    // stars.
    float y = kPlotTop + 14.0f;
    const int segs = 10;
    for (int k = 0; k < segs; ++k) {
        // Divides what remains by the pieces still to draw. With 44 left the first is 4.4, then
        // 39.6 / 9 is 4.4 again, so the pieces are equal and the last ends 1.6 below lot.h, where
        // the tip's lower point begins.
        float h = (lot.h - y - 1.6f) / static_cast<float>(segs - k);
        float t = static_cast<float>(k) / segs;
        Color c = Mix(kPearlDark, Rgb(250, 252, 255), t);
        float w = 1.2f - 0.07f * static_cast<float>(k);
        b.Box({0, y, 0}, {w, h, 0.3f}, c, c);
        // The seam's back lies against the ribbon's front face at z = -0.15. Its glow fades from
        // 0.9 to 0.36, because t stops at 0.9 on the last piece.
        b.Box({0, y, -0.17f}, {w * 0.25f, h, 0.04f}, Paint(kCyan.color, 0.9f - 0.6f * t));
        y += h;
    }
    // Climbers are at fixed heights above the plot, so the ribbon must reach past 47 + 1.4 for the
    // highest one to have something to hold on to.
    for (float cy : {20.0f, 29.0f, 38.0f, 47.0f}) {
        Vector3 c{0, kPlotTop + cy, 0};
        b.Box(c, {2.0f, 1.4f, 1.4f}, kWhite, kPearl);
        b.Box(c + Vector3{0, 0.5f, -0.72f}, {1.6f, 0.4f, 0.05f}, kCyan);
        for (float x : {-1.2f, 1.2f})
            b.Box(c + Vector3{x, 0.2f, 0}, {0.4f, 1.0f, 0.9f}, kSolar, kPearl);
    }
    b.Octa({0, lot.h - 0.8f, 0}, {0.7f, 0.8f, 0.7f}, kCyan);
    for (int k = 0; k < 8; ++k) {
        float a = (22.5f + 45.0f * static_cast<float>(k)) * kDeg;
        b.Tree({4.4f * std::cos(a), kPlotTop + 3.5f, 4.4f * std::sin(a)}, 1.8f, TreeKind::Round,
               kGreenDark, kTrunk);
    }
}

}  // namespace

// The two lists run side by side with 16 entries each, rising from the smallest building to the
// tallest, so a builder that moves should take its number along.
const Theme kStarMetropolis = {
    {4.0f, 5.0f, 6.0f, 7.0f, 10.0f, 11.0f, 12.0f, 18.0f, 19.5f, 24.0f, 25.0f, 30.0f, 34.0f, 40.0f,
     46.0f, 60.0f},
    {DroneKiosk, CapsuleHome, HydroponicGreenhouse, MaglevStop, EcoResidence, HologramTheatre,
     RobotFactory, VerticalFarm, HyperloopTerminal, FloatingGardenTower, FusionPowerPlant,
     PresidentialCapitol, ArcologyPyramid, Spaceport, SkyCityPlatform, SpaceElevator},
};

}  // namespace art
