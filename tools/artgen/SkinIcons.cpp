// The skin's icons on a 100 × 100 design: white glyphs for coloured buttons, and coloured
// icons that stand alone.
#include <cmath>

#include "Skin.h"

namespace artgen {

namespace {

using C = Color;

C Rgb(int r, int g, int b, float a = 1) { return Painter::Rgb(r, g, b, a); }

const C kBlue = Rgb(64, 158, 246);
const C kGreen = Rgb(96, 204, 82);
const C kRed = Rgb(242, 84, 84);
const C kGold = Rgb(255, 200, 44);
const C kOrange = Rgb(255, 148, 48);
const C kPurple = Rgb(168, 112, 240);
const C kGrey = Rgb(166, 174, 188);
const C kSteel = Rgb(168, 186, 206);
const C kWood = Rgb(196, 124, 64);
const C kCream = Rgb(255, 244, 222);

// Icons and glyphs share one canvas: the 100-unit design times 1.28 gives 128 pixels. Size and
// unit must change together, or drawings are cropped or leave a margin. White stays false here;
// AddGlyphs sets it afterwards.
SkinSprite Icon(const char* name, std::function<void(Painter&)> draw) {
    SkinSprite s;
    s.name = name;
    s.width = s.height = 128;
    s.unit = 1.28f;
    s.draw = std::move(draw);
    return s;
}

// Union that can start from a default Shape: while a is empty, b comes back alone, so the loops in
// Gear and More need no special first pass.
Shape U(const Shape& a, const Shape& b) { return a.empty() ? b : (a | b); }

// Glyph shapes.
Shape Pause() { return Shape::Box({37, 50}, {8, 25}, 5) | Shape::Box({63, 50}, {8, 25}, 5); }
Shape Play() { return Shape::Polygon({{38, 28}, {38, 72}, {72, 50}}).Grown(5); }
Shape Home() {
    const Shape roof = Shape::Polygon({{50, 18}, {84, 48}, {16, 48}}).Grown(3);
    const Shape body = Shape::Box({50, 64}, {24, 20}, 4);
    const Shape chimney = Shape::Box({71, 28}, {5, 10}, 2);
    // The door reaches y = 74 + 12 = 86, past the body's bottom at 64 + 20 = 84, so the cut opens
    // at the foot instead of leaving a sill.
    return (roof | body | chimney) - Shape::Box({50, 74}, {7, 12}, 4);
}
Shape Retry() {
    const Vector2 c{50, 53};
    const float r = 25;
    const Shape arc = Shape::Arc(c, r, 11, -40, 215);
    // With y growing downward, 218 degrees lies at the upper left, near (30, 38). The tangent
    // follows growing angle there and the normal points away from c. Both are fixed numbers for
    // this angle, so moving the end means working them out again.
    const Vector2 end = Shape::Polar(c, r, 218), tangent{0.64f, -0.77f}, normal{-0.77f, -0.64f};
    const Shape head = Shape::Polygon({end + tangent * 16, end + normal * 13 - tangent * 3,
                                       end - normal * 13 - tangent * 3})
                           .Grown(1.5f);
    return arc | head;
}
Shape Camera() {
    const Shape body = Shape::Box({50, 57}, {35, 24}, 8) | Shape::Box({39, 32}, {12, 7}, 3);
    // The lens disc is added after the cut, or the cut would take it away. Radii 16 and 9.5 leave
    // a clear ring 6.5 wide.
    return (body - Shape::Circle({50, 58}, 16) - Shape::Circle({75, 44}, 3.5f)) |
           Shape::Circle({50, 58}, 9.5f);
}
Shape Back() {
    return Shape::Line({30, 50}, {74, 50}, 12) | Shape::Stroke({{50, 28}, {28, 50}, {50, 72}}, 12);
}
Shape Gear() {
    Shape teeth;
    // The tooth spans y = 7 to 27 and the disc begins at y = 22, so each of the eight copies is
    // rooted 5 units deep.
    for (int i = 0; i < 8; ++i)
        teeth = U(
            teeth,
            Shape::Box({50, 17}, {7.5f, 10}, 2.5f).Turned(45.0f * static_cast<float>(i), {50, 50}));
    return (Shape::Circle({50, 50}, 28) | teeth) - Shape::Circle({50, 50}, 11);
}
Shape Cart() {
    const Shape frame = Shape::Stroke({{10, 24}, {21, 24}, {30, 64}, {76, 64}}, 8);
    const Shape basket = Shape::Polygon({{24, 32}, {86, 32}, {78, 56}, {30, 56}}).Grown(2);
    return frame | basket | Shape::Circle({36, 78}, 7) | Shape::Circle({70, 78}, 7);
}
Shape Gallery() {
    const Shape frame = Shape::Box({50, 50}, {38, 32}, 8) - Shape::Box({50, 50}, {28, 22}, 3);
    // A little skyline in the frame: the gallery holds buildings.
    const Shape city = Shape::Box({36, 60}, {6, 10}) | Shape::Box({50, 54}, {6, 16}) |
                       Shape::Box({64, 62}, {6, 8});
    // The towers end at y = 70, 2 short of the opening's lower edge at 72. The intersection would
    // trim a taller or wider one to the opening.
    return frame | (city & Shape::Box({50, 50}, {28, 22}));
}
Shape More() {
    Shape all;
    for (int i = 0; i < 4; ++i)
        all = U(all, Shape::Box({i % 2 ? 65.0f : 35.0f, i / 2 ? 65.0f : 35.0f}, {12, 12}, 5));
    return all;
}
Shape Mission() {
    const Shape board = Shape::Box({50, 56}, {27, 34}, 7);
    const Shape marks =
        Shape::Stroke({{34, 50}, {44, 60}, {64, 38}}, 8) | Shape::Line({36, 76}, {64, 76}, 7);
    // The clip goes on last, into a cut that is wider than itself: half-widths 16 + 3 = 19 and 13
    // leave 6 clear units at each side.
    return (board - marks.Grown(0.5f) - Shape::Box({50, 24}, {16, 9}, 4).Grown(3)) |
           Shape::Box({50, 24}, {13, 7}, 3);
}
Shape Number() { return Shape::Text("123", {13, 32}, 36, 9); }
Shape Globe() {
    const Vector2 c{50, 50};
    return Shape::Ring(c, 31, 7) | Shape::Ellipse(c, {14, 31}).Outline(6) |
           Shape::Line({19, 50}, {81, 50}, 6) | Shape::Line({50, 19}, {50, 81}, 6);
}
Shape Share() {
    const Vector2 a{68, 28}, b{30, 50}, c{68, 72};
    return Shape::Circle(a, 11) | Shape::Circle(b, 11) | Shape::Circle(c, 11) |
           Shape::Line(a, b, 6) | Shape::Line(b, c, 6);
}
Shape Video() {
    return Shape::Box({50, 50}, {36, 27}, 9) -
           Shape::Polygon({{42, 38}, {42, 62}, {62, 50}}).Grown(3);
}
Shape Info() { return Shape::Circle({50, 25}, 8) | Shape::Box({50, 62}, {7.5f, 22}, 4); }
Shape CloseX() { return Shape::Line({30, 30}, {70, 70}, 14) | Shape::Line({70, 30}, {30, 70}, 14); }
Shape Chevron(bool right) {
    const Shape left = Shape::Stroke({{60, 22}, {34, 50}, {60, 78}}, 14);
    return right ? left.Mirrored(50) : left;
}
Shape Podium() {
    return Shape::Box({27, 66}, {11, 18}, 3) | Shape::Box({50, 56}, {11, 28}, 3) |
           Shape::Box({73, 72}, {11, 12}, 3) | Shape::Star({50, 15}, 11, 5, 5);
}
Shape Trophy() {
    const Shape cup =
        Shape::Polygon({{29, 18}, {71, 18}, {68, 42}, {57, 56}, {43, 56}, {32, 42}}).Grown(3);
    const Shape handles =
        Shape::Arc({29, 32}, 11, 6, 90, 270) | Shape::Arc({71, 32}, 11, 6, -90, 90);
    return cup | handles | Shape::Box({50, 66}, {5, 9}) | Shape::Box({50, 80}, {19, 6}, 3);
}

// Glyphs inside a round badge are drawn a little smaller.
Shape InBadge(const Shape& s) { return s.Scaled(0.72f, {50, 50}); }

void Badge(Painter& p, C base) { p.Glossy(Shape::Circle({50, 49}, 42), base, 3.2f); }

Shape Speaker() {
    return Shape::Box({32, 50}, {9, 11}, 2) |
           Shape::Polygon({{32, 39}, {54, 22}, {54, 78}, {32, 61}}).Grown(1.5f);
}
// Both arcs are centred on the speaker's wide edge at x = 54 and open 50 degrees to either side of
// straight right. Radii 13 and 25 with strokes of 6.5 leave 5.5 between them.
Shape Waves() {
    return Shape::Arc({54, 50}, 13, 6.5f, -50, 50) | Shape::Arc({54, 50}, 25, 6.5f, -50, 50);
}
Shape Note() {
    const Shape heads = Shape::Ellipse({36, 70}, {11, 8.5f}).Turned(-20, {36, 70}) |
                        Shape::Ellipse({66, 63}, {11, 8.5f}).Turned(-20, {66, 63});
    const Shape stems = Shape::Box({44.5f, 46}, {3.5f, 24}) | Shape::Box({74.5f, 39}, {3.5f, 24});
    const Shape beam = Shape::Polygon({{41, 21}, {78, 12}, {78, 24}, {41, 33}});
    return heads | stems | beam;
}
Shape Slash() { return Shape::Line({22, 22}, {78, 78}, 8); }

// r is the reach of the tips, growth included: 0.9 r for the star plus 0.1 r from Grown. For r =
// 42 that is 37.8 + 4.2.
Shape StarShape(Vector2 c, float r) {
    return Shape::Star(c, r * 0.9f, r * 0.42f, 5).Grown(r * 0.1f);
}

void Sparkle(Painter& p, Vector2 c, float r, C colour) {
    const Shape s = Shape::Star(c, r, r * 0.28f, 4);
    p.Fill(s.Grown(1.2f), Painter::Darker(colour, 0.8f));
    p.Fill(s, colour);
}

// Painted back to front: body and band, the light if open, then bow, lid, lid band and knot. When
// closed, the lid thus covers the foot of the bow and the box's upper edge (lid down to y = 51,
// body from 45).
void Present(Painter& p, bool open) {
    const C red = Rgb(238, 76, 96), ribbon = kGold;
    const Shape body = Shape::Box({50, 67}, {30, 22}, 4);
    p.Glossy(body, red);
    p.Detail(Shape::Box({50, 67}, {7, 22}), ribbon, 1.4f);
    Shape lid = Shape::Box({50, 42}, {35, 9}, 4);
    Shape lidBand = Shape::Box({50, 42}, {7, 9});
    Shape bow = Shape::Ellipse({38, 26}, {13, 8}).Turned(-25, {38, 26}) |
                Shape::Ellipse({62, 26}, {13, 8}).Turned(25, {62, 26});
    Shape knot = Shape::Circle({50, 29}, 6.5f);
    if (open) {
        const Vector2 hinge{14, 40};
        // Lid, band, bow and knot take the same turn and shift, so they move as one piece; a new
        // lid part must go through lift too.
        auto lift = [&](const Shape& s) { return s.Turned(-24, hinge).Moved({4, 4}); };
        lid = lift(lid);
        lidBand = lift(lidBand);
        bow = lift(bow);
        knot = lift(knot);
        // Light and sparkles from the open box.
        p.Fill(Shape::Polygon({{24, 46}, {76, 46}, {92, 6}, {50, 2}, {20, 12}}),
               Brush::Vertical(C{1, 0.95f, 0.6f, 0}, C{1, 0.95f, 0.6f, 0.75f}, 4, 46), 2);
        Sparkle(p, {74, 20}, 10, Rgb(255, 236, 120));
        Sparkle(p, {56, 10}, 6, Rgb(255, 255, 255));
        Sparkle(p, {88, 38}, 6, Rgb(255, 236, 120));
    }
    p.Glossy(bow, ribbon, 2.2f, false);
    p.Glossy(lid, Painter::Lighter(red, 0.12f), 3.2f, !open);
    p.Detail(lidBand, ribbon, 1.4f);
    p.Glossy(knot, ribbon, 2.2f, false);
}

void Padlock(Painter& p, bool open) {
    // Painted before the body, which hides the feet. Closed, the legs stand at 50 ± 18 and run to
    // y = 52, below the body's top at 43. Open, the arc ends at 62 ± 17 and the right end alone
    // has a leg; the left one hangs free at y = 30.
    const Shape shackle =
        open ? Shape::Arc({62, 30}, 17, 10, 180, 360) | Shape::Line({79, 30}, {79, 44}, 10)
             : Shape::Arc({50, 40}, 18, 10, 180, 360) | Shape::Line({32, 40}, {32, 52}, 10) |
                   Shape::Line({68, 40}, {68, 52}, 10);
    p.Glossy(shackle, kSteel, 2.6f);
    const Shape body = Shape::Box({50, 66}, {30, 23}, 7);
    p.Glossy(body, kGold);
    const Shape hole =
        Shape::Circle({50, 62}, 5.5f) | Shape::Polygon({{47, 63}, {53, 63}, {55, 76}, {45, 76}});
    p.Fill(hole, Painter::Darker(kGold, 0.35f));
}

void Hammer(Painter& p) {
    const Vector2 pivot{50, 50};
    // Head and handle are laid out upright, then turned by the same angle about the same pivot to
    // stay joined. The handle's top, y = 34, lies under the head, which reaches 40 and is painted
    // later.
    const Shape handle = Shape::Box({50, 64}, {6, 30}, 3).Turned(40, pivot);
    const Shape head =
        (Shape::Box({50, 28}, {28, 12}, 4) | Shape::Box({50, 28}, {10, 15}, 3)).Turned(40, pivot);
    // Chips flying off what it struck.
    p.Glossy(Shape::Regular({22, 72}, 7, 5, 10), kCream, 2.2f);
    p.Glossy(Shape::Regular({14, 52}, 4.5f, 4, 30), kCream, 2.0f);
    p.Glossy(Shape::Regular({32, 88}, 4, 3, 0), kCream, 2.0f);
    p.Glossy(handle, kWood, 2.8f);
    p.Glossy(head, kSteel, 3.0f);
}

void Broom(Painter& p) {
    // Two tiles swept away, then the broom over them.
    const C tile = kCream, ink = Rgb(120, 92, 70);
    for (int i = 0; i < 2; ++i) {
        const Vector2 c = i ? Vector2{78, 46} : Vector2{70, 76};
        const float turn = i ? 12.0f : -8.0f;
        p.Glossy(Shape::Box(c, {14, 14}, 4).Turned(turn, c), tile, 2.6f);
        p.Fill(Shape::Text(i ? "4" : "2", {c.x - 5.5f, c.y - 9}, 18, 4.2f).Turned(turn, c), ink);
    }
    const Shape handle = Shape::Line({58, 8}, {36, 58}, 8);
    const Shape bristles = Shape::Polygon({{28, 54}, {46, 62}, {40, 92}, {8, 78}}).Grown(2);
    p.Glossy(handle, kWood, 2.6f);
    p.Glossy(bristles, Rgb(250, 206, 84), 2.6f);
    for (int i = 0; i < 3; ++i) {
        // t is 0.25, 0.5, 0.75 along the bristles' top and bottom edges, so the lines fan out with
        // the shape: t = 0.5 runs from (37, 60) to (24, 85). They must follow if the polygon's
        // corners move.
        const float t = 0.25f + 0.25f * static_cast<float>(i);
        p.Fill(Shape::Line({28 + 18 * t, 56 + 8 * t}, {8 + 32 * t, 78 + 14 * t}, 2.2f),
               Rgb(200, 140, 40));
    }
    // Covers the joint of handle and bristles; 24 degrees matches the bristles' top edge, which
    // drops 8 over 18.
    p.Detail(Shape::Box({37, 57}, {10, 4}, 2).Turned(24, {37, 57}), kRed, 1.4f);
}

void UndoArrow(Painter& p) {
    // Round from the lower right, over the top, to a head at the left pointing down.
    const Vector2 c{56, 54};
    const float r = 25, end = -165;
    const Vector2 tip = Shape::Polar(c, r, end);
    // Unit vector along the arc in the direction of falling angle, as it is drawn from 50 down to
    // −165: about (−0.26, 0.97), almost straight down. out is that vector turned a quarter, away
    // from c, so the head follows when end changes.
    const Vector2 along{std::sin(end * engine::Mathf::Deg2Rad),
                        -std::cos(end * engine::Mathf::Deg2Rad)};
    const Vector2 out{-along.y, along.x};
    const Shape arc = Shape::Arc(c, r, 15, 50, end);
    const Shape head =
        Shape::Polygon({tip + along * 19, tip + out * 17 - along * 2, tip - out * 17 - along * 2})
            .Grown(2);
    p.Glossy(arc | head, kBlue);
}

void DoubleUp(Painter& p) {
    const Shape up = Shape::Stroke({{24, 50}, {50, 26}, {76, 50}}, 17) |
                     Shape::Stroke({{24, 80}, {50, 56}, {76, 80}}, 17);
    p.Glossy(up, kGreen);
}

}  // namespace

void Skin::AddGlyphs(std::vector<SkinSprite>& out) {
    // Plain function pointers, so a shape that takes an argument needs a capture-free lambda, as
    // the two arrows have.
    const std::pair<const char*, Shape (*)()> glyphs[] = {
        {"icon_pause", Pause},
        {"icon_play", Play},
        {"icon_home", Home},
        {"icon_retry", Retry},
        {"icon_camera", Camera},
        {"icon_back", Back},
        {"icon_setting", Gear},
        {"icon_shop", Cart},
        {"icon_gallery", Gallery},
        {"icon_more", More},
        {"icon_mission", Mission},
        {"icon_number", Number},
        {"icon_language", Globe},
        {"icon_share", Share},
        {"icon_video", Video},
        {"icon_info", Info},
        {"icon_close", CloseX},
        {"icon_arrow_left", [] { return Chevron(false); }},
        {"icon_arrow_right", [] { return Chevron(true); }},
        {"games_leaderboards_white", Podium},
        {"games_achievements_white", Trophy},
    };
    for (const auto& [name, shape] : glyphs) {
        // The init-capture copies the function pointer, as the closure outlives both the loop
        // variable and the table; before C++20 a structured binding can't be captured by name
        // anyway. The shape is built anew at each draw.
        SkinSprite s = Icon(name, [shape = shape](Painter& p) { p.Glyph(shape()); });
        s.white = true;
        out.push_back(s);
    }
}

void Skin::AddIcons(std::vector<SkinSprite>& out) {
    out.push_back(Icon("icon_skill1", UndoArrow));
    out.push_back(Icon("icon_skill2", Hammer));
    out.push_back(Icon("icon_skill3", Broom));
    out.push_back(Icon("icon_skill4", DoubleUp));
    out.push_back(Icon("icon_sound_on", [](Painter& p) {
        Badge(p, kBlue);
        p.Glyph(InBadge(Speaker() | Waves()));
    }));
    out.push_back(Icon("icon_sound_off", [](Painter& p) {
        Badge(p, kGrey);
        p.Glyph(InBadge(Speaker() | Shape::Line({64, 40}, {80, 60}, 7) |
                        Shape::Line({80, 40}, {64, 60}, 7)));
    }));
    out.push_back(Icon("icon_music_on", [](Painter& p) {
        Badge(p, kPurple);
        p.Glyph(InBadge(Note()));
    }));
    out.push_back(Icon("icon_music_off", [](Painter& p) {
        Badge(p, kGrey);
        // Cutting a slash 5 wider on each side, then adding the real one, leaves a strip of badge
        // colour around it; otherwise white slash and white note would merge.
        p.Glyph(InBadge((Note() - Slash().Grown(5)) | Slash()));
    }));
    out.push_back(Icon("icon_star", [](Painter& p) { p.Glossy(StarShape({50, 52}, 42), kGold); }));
    out.push_back(Icon("icon_star_empty", [](Painter& p) {
        p.Glossy(StarShape({50, 52}, 42), Rgb(196, 200, 212));
    }));
    out.push_back(Icon("icon_coin", [](Painter& p) {
        p.Glossy(Shape::Circle({50, 50}, 40), kGold);
        p.Fill(Shape::Ring({50, 50}, 31, 3), Painter::Darker(kGold, 0.78f));
        const Shape star = StarShape({50, 51}, 20);
        // A darker copy 1.5 lower, then the light star over it, makes the star look raised.
        p.Fill(star.Moved({0, 1.5f}), Painter::Darker(kGold, 0.7f));
        p.Fill(star, Painter::Lighter(kGold, 0.45f));
    }));
    out.push_back(Icon("icon_present", [](Painter& p) { Present(p, false); }));
    out.push_back(Icon("icon_present_open", [](Painter& p) { Present(p, true); }));
    out.push_back(Icon("icon_lock", [](Painter& p) { Padlock(p, false); }));
    out.push_back(Icon("icon_unlock", [](Painter& p) { Padlock(p, true); }));
    out.push_back(Icon("icon_trophy", [](Painter& p) {
        p.Glossy(Trophy(), kGold);
        p.Fill(StarShape({50, 35}, 11), Painter::Lighter(kGold, 0.55f));
    }));
    out.push_back(Icon("icon_check", [](Painter& p) {
        Badge(p, kGreen);
        p.Glyph(Shape::Stroke({{30, 51}, {44, 65}, {70, 36}}, 12));
    }));
    out.push_back(Icon("icon_new", [](Painter& p) {
        Badge(p, kRed);
        p.Glyph(Shape::Box({50, 40}, {6.5f, 18}, 5) | Shape::Circle({50, 70}, 7));
    }));
    out.push_back(Icon("icon_video_ad", [](Painter& p) {
        p.Glossy(Shape::Box({50, 50}, {40, 31}, 10), kOrange);
        p.Glyph(Shape::Polygon({{42, 37}, {42, 63}, {64, 50}}).Grown(3));
    }));
}

}  // namespace artgen
