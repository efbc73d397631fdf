// The skin's panels, buttons, bars and marks: sliced pieces drawn in pixels.
#include <cmath>

#include "Skin.h"

namespace artgen {

namespace {

using C = Color;

C Rgb(int r, int g, int b, float a = 1) { return Painter::Rgb(r, g, b, a); }

struct Hue {
    const char* name;
    C base;
};
const Hue kButtonHues[] = {
    {"yellow", Rgb(255, 196, 46)}, {"blue", Rgb(58, 156, 245)}, {"gray", Rgb(168, 176, 190)},
    {"red", Rgb(242, 84, 84)},     {"green", Rgb(92, 198, 84)}, {"white", Rgb(250, 250, 250)},
};

// A raised button of the given size: a darker lip under a lighter face, outlined, glossy.
void RaisedBox(Painter& p, float w, float h, float radius, C base) {
    // For 192 × 128: lip = 9.6, half = (91, 57.5), centre = (96, 62.5). The body spans y = 5 to
    // 120, leaving more room below, where the shadow falls.
    const float lip = h * 0.075f, margin = 5;
    const Vector2 half{w / 2 - margin, (h - 2 * margin - 3) / 2};
    const Vector2 centre{w / 2, margin + half.y};
    const Shape whole = Shape::Box(centre, half, radius);
    // Raising the centre and shrinking the half-height by the same lip / 2 keeps the tops level
    // and leaves the whole lip at the bottom: for height 128 the face ends at 110.4, the body at
    // 120.
    const Shape face =
        Shape::Box({centre.x, centre.y - lip / 2}, {half.x, half.y - lip / 2}, radius);
    p.Shadow(whole, {0, 3}, 3, 0.30f);
    p.Fill(whole.Grown(2.5f), Painter::Darker(base, 0.55f));
    p.Fill(whole, Painter::Darker(base, 0.78f));
    p.Fill(face, Brush::Vertical(Painter::Lighter(base, 0.30f), base, centre.y - half.y,
                                 centre.y + half.y - lip));
    const Shape inner = face.Grown(-3);
    // Cutting the shape with its own copy, moved down, leaves a crescent along the top edge: the
    // gloss.
    p.Fill(inner - inner.Moved({0, h * 0.16f}), C{1, 1, 1, 0.40f}, 0.8f);
}

// Same layers as RaisedBox, on a disc. For size 128: r = 55, lip = 7.68, body centre y = 63, face
// centre 59.16 with radius 51.16, so both tops are at y = 8 and the lip shows below.
void RaisedCircle(Painter& p, float size, C base) {
    const float r = size / 2 - 9, lip = size * 0.06f;
    const Vector2 c{size / 2, size / 2 - lip / 2 - 1};
    const Shape whole = Shape::Circle({c.x, c.y + lip / 2}, r);
    const Shape face = Shape::Circle({c.x, c.y}, r - lip / 2);
    p.Shadow(whole, {0, 3}, 3, 0.30f);
    p.Fill(whole.Grown(2.5f), Painter::Darker(base, 0.55f));
    p.Fill(whole, Painter::Darker(base, 0.78f));
    p.Fill(face, Brush::Vertical(Painter::Lighter(base, 0.30f), base, c.y - r, c.y + r));
    const Shape inner = face.Grown(-3);
    p.Fill(inner - inner.Moved({0, size * 0.16f}), C{1, 1, 1, 0.40f}, 0.8f);
}

// The white X of the close button, in pixels.
Shape Cross(Vector2 c, float arm, float width) {
    return Shape::Line({c.x - arm, c.y - arm}, {c.x + arm, c.y + arm}, width) |
           Shape::Line({c.x + arm, c.y - arm}, {c.x - arm, c.y + arm}, width);
}

// Borders come in SkinSprite's order: left, bottom, right, top. Unit stays 1, so draw works in
// pixels and must fit w × h. A border has to hold the rounded corner, or stretching distorts it:
// popup_panel's curve ends at 10 + 44 = 54, within 60.
SkinSprite Sliced(const char* name, int w, int h, int l, int b, int r, int t,
                  std::function<void(Painter&)> draw) {
    SkinSprite s;
    s.name = name;
    s.width = w;
    s.height = h;
    s.border[0] = l, s.border[1] = b, s.border[2] = r, s.border[3] = t;
    s.draw = std::move(draw);
    return s;
}

}  // namespace

void Skin::AddPanels(std::vector<SkinSprite>& out) {
    // Panels are near white so that a screen can tint them (a cream popup, a dark notice).
    out.push_back(Sliced("popup_panel", 192, 192, 60, 60, 60, 60, [](Painter& p) {
        const Shape panel = Shape::Box({96, 94}, {86, 84}, 44);
        // The top stays at y = 10 while the bottom rises from 178 to 172, which shows 6 pixels of
        // the darker panel as a lip. The gradient's 10 and 172 are these edges.
        const Shape face = Shape::Box({96, 91}, {86, 81}, 44);
        p.Shadow(panel, {0, 4}, 5, 0.30f);
        p.Fill(panel.Grown(2), Rgb(206, 200, 190));
        p.Fill(panel, Rgb(226, 220, 210));
        p.Fill(face, Brush::Vertical(Rgb(255, 255, 255), Rgb(244, 241, 235), 10, 172));
    }));
    out.push_back(Sliced("panel_inset", 128, 128, 36, 36, 36, 36, [](Painter& p) {
        const Shape box = Shape::Box({64, 64}, {58, 58}, 26);
        p.Fill(box.Grown(1.5f), Rgb(255, 255, 255, 0.85f));
        p.Fill(box, Rgb(233, 228, 219));
        // Light falls from above, so the inset's top edge is in shadow.
        p.Fill(box - box.Moved({0, 5}), Rgb(80, 60, 40, 0.16f), 1.5f);
    }));
    out.push_back(Sliced("panel_dark", 128, 128, 40, 40, 40, 40, [](Painter& p) {
        p.Fill(Shape::Box({64, 64}, {60, 60}, 30), Rgb(16, 18, 34, 0.62f));
    }));
    out.push_back(Sliced("frame_slot", 128, 128, 40, 40, 40, 40, [](Painter& p) {
        const Shape box = Shape::Box({64, 63}, {56, 55}, 26);
        p.Shadow(box, {0, 2}, 2, 0.22f);
        p.Fill(box.Grown(2.5f), Rgb(214, 206, 194));
        p.Fill(box, Brush::Vertical(Rgb(255, 253, 248), Rgb(240, 235, 226), 8, 118));
    }));
    out.push_back(Sliced("title_ribbon", 320, 120, 110, 40, 110, 40, [](Painter& p) {
        const C red = Rgb(236, 78, 88), back = Painter::Darker(red, 0.72f);
        // Tails behind the band, notched, then the band itself.
        for (int side = 0; side < 2; ++side) {
            // Left tail, with its notch at half height, (46 + 100) / 2 = 73. Mirroring about 160,
            // the middle of 320, makes the right one. The tail runs to x = 64, under the band,
            // which starts at 46 and is painted last.
            Shape tail = Shape::Polygon({{8, 46}, {64, 46}, {64, 100}, {8, 100}, {26, 73}});
            Shape fold = Shape::Polygon({{46, 86}, {64, 86}, {64, 100}});
            if (side) tail = tail.Mirrored(160), fold = fold.Mirrored(160);
            p.Shadow(tail, {0, 3}, 3, 0.25f);
            p.Fill(tail.Grown(2), Painter::Darker(back, 0.7f));
            p.Fill(tail, back);
            p.Fill(fold, Painter::Darker(back, 0.6f));
        }
        const Shape band = Shape::Box({160, 54}, {114, 34}, 10);
        p.Glossy(band, red, 2.5f);
    }));
    out.push_back(Sliced("dim", 16, 16, 0, 0, 0, 0, [](Painter& p) {
        // Reaches from −1 to 17 on a 16-pixel canvas, so the soft edge falls outside and the
        // sprite is solid up to its rim.
        p.Fill(Shape::Box({8, 8}, {9, 9}), C::white());
    }));

    for (const Hue& hue : kButtonHues) {
        const C base = hue.base;
        // base is captured by value because the closure outlives this loop. The temporary string
        // lives until the statement ends, after Sliced has copied the name. RaisedBox's 192 and
        // 128 must match the sprite's size.
        out.push_back(Sliced((std::string("btn_") + hue.name).c_str(), 192, 128, 56, 60, 56, 50,
                             [base](Painter& p) { RaisedBox(p, 192, 128, 44, base); }));
        SkinSprite circle;
        circle.name = std::string("btn_circle_") + hue.name;
        circle.draw = [base](Painter& p) { RaisedCircle(p, 128, base); };
        out.push_back(circle);
    }
    SkinSprite close;
    close.name = "btn_close";
    close.width = close.height = 112;
    close.draw = [](Painter& p) {
        RaisedCircle(p, 112, Rgb(242, 84, 84));
        // y = 51 and not 56: RaisedCircle puts the face's centre at 56 − 3.36 − 1 = 51.64, above
        // the lip.
        p.Glyph(Cross({56, 51}, 15, 13));
    };
    out.push_back(close);

    for (bool on : {true, false}) {
        SkinSprite toggle;
        toggle.name = on ? "toggle_on" : "toggle_off";
        toggle.width = 160;
        toggle.height = 96;
        toggle.draw = [on](Painter& p) {
            const Shape track = Shape::Box({80, 48}, {68, 34}, 34);
            p.Fill(track.Grown(2.5f), on ? Rgb(60, 140, 60) : Rgb(120, 126, 140));
            p.Fill(track, on ? Rgb(104, 206, 92) : Rgb(186, 192, 204));
            p.Fill(track - track.Moved({0, 6}), Rgb(0, 0, 0, 0.14f), 1.5f);
            // Knob centres are 80 ± 34, the same x as the centres of the track's round ends, so
            // radius 27 inside 34 leaves a gap of about 7 at either end.
            const Shape knob = Shape::Circle({on ? 114.0f : 46.0f, 47}, 27);
            p.Shadow(knob, {0, 3}, 3, 0.30f);
            p.Fill(knob.Grown(1.5f), Rgb(170, 170, 180));
            p.Fill(knob, Brush::Vertical(C::white(), Rgb(232, 234, 240), 20, 74));
        };
        out.push_back(toggle);
    }

    out.push_back(Sliced("bar_bg", 96, 48, 24, 22, 24, 22, [](Painter& p) {
        const Shape bar = Shape::Box({48, 24}, {44, 19}, 19);
        p.Fill(bar.Grown(2), Rgb(255, 255, 255, 0.7f));
        p.Fill(bar, Rgb(62, 58, 86, 0.75f));
        p.Fill(bar - bar.Moved({0, 5}), Rgb(0, 0, 0, 0.25f), 1.5f);
    }));
    out.push_back(Sliced("bar_fill", 96, 48, 24, 22, 24, 22, [](Painter& p) {
        // Same canvas and borders as bar_bg but 2 pixels less on each side, so with both at one
        // size the fill sits inside the trough with an even rim.
        const Shape bar = Shape::Box({48, 24}, {42, 17}, 17);
        p.Fill(bar, Brush::Vertical(Rgb(176, 236, 96), Rgb(84, 186, 60), 7, 41));
        const Shape inner = bar.Grown(-3);
        p.Fill(inner - inner.Moved({0, 9}), C{1, 1, 1, 0.45f}, 0.8f);
    }));
    SkinSprite dot;
    dot.name = "dot";
    dot.width = dot.height = 48;
    dot.draw = [](Painter& p) {
        const Shape d = Shape::Circle({24, 23}, 17);
        p.Shadow(d, {0, 2}, 2, 0.28f);
        p.Fill(d, Brush::Vertical(C::white(), Rgb(226, 228, 236), 6, 40));
    };
    out.push_back(dot);
    SkinSprite badge;
    badge.name = "badge_red";
    badge.width = badge.height = 64;
    badge.draw = [](Painter& p) {
        const Shape d = Shape::Circle({32, 31}, 23);
        p.Shadow(d, {0, 2}, 2, 0.30f);
        p.Fill(d.Grown(4), C::white());
        p.Fill(d, Brush::Vertical(Rgb(255, 110, 100), Rgb(226, 48, 56), 8, 54));
    };
    out.push_back(badge);
    SkinSprite loading;
    loading.name = "loading";
    loading.draw = [](Painter& p) {
        // Eight dots, fading behind the leading one: a spinner that reads when turned.
        for (int i = 0; i < 8; ++i) {
            // −90 puts the first dot at the top and the rest go clockwise. k runs from 1/8 to 1,
            // so radius grows from 6.75 to 12 and alpha from about 0.34 to 1; the last dot, the
            // brightest, ends at the upper left.
            const Vector2 c = Shape::Polar({64, 64}, 42, -90 + 45.0f * static_cast<float>(i));
            const float k = static_cast<float>(i + 1) / 8;
            p.Fill(Shape::Circle(c, 6 + 6 * k), C{1, 1, 1, 0.25f + 0.75f * k});
        }
    };
    loading.white = true;
    out.push_back(loading);
    SkinSprite glow;
    glow.name = "glow";
    glow.draw = [](Painter& p) {
        // The brush reaches zero at 63, just inside the circle's 64, so no hard edge shows at the
        // sprite's rim.
        p.Fill(Shape::Circle({64, 64}, 64),
               Brush::Radial(C{1, 1, 1, 1}, C{1, 1, 1, 0}, {64, 64}, 63));
    };
    glow.white = true;
    out.push_back(glow);
    SkinSprite rays;
    rays.name = "glow_rays";
    rays.width = rays.height = 256;
    rays.draw = [](Painter& p) {
        Shape all;
        for (int i = 0; i < 12; ++i) {
            const float a = 30.0f * static_cast<float>(i);
            // Rays are 14 degrees wide and 30 apart, so the gaps are 16. They run to 140, beyond
            // the 126 circle that trims them round; the brush fades to zero at that same 126.
            Shape ray = Shape::Polygon({{128, 128},
                                        Shape::Polar({128, 128}, 140, a - 7),
                                        Shape::Polar({128, 128}, 140, a + 7)});
            all = all.empty() ? ray : (all | ray);
        }
        p.Fill(all & Shape::Circle({128, 128}, 126),
               Brush::Radial(C{1, 1, 1, 0.9f}, C{1, 1, 1, 0}, {128, 128}, 126), 1.5f);
    };
    rays.white = true;
    out.push_back(rays);
}

}  // namespace artgen
