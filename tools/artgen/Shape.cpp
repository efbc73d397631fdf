/*
 * Builds each shape as a function from a point to a signed distance, and combines shapes by
 * wrapping those functions in new ones. Nothing is drawn or cached here: evaluating a combined
 * shape runs through all its nested parts for that point, so cost grows with the number of pieces.
 * Arcs and text become polylines for Stroke, stars and regular shapes become corner lists for
 * Polygon. Moves, turns, scaling and mirroring leave the shape alone and map the queried point
 * backwards instead.
 */
#include "Shape.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace artgen {

namespace {

using engine::Mathf::Deg2Rad;

float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
float Length(Vector2 a) { return std::sqrt(Dot(a, a)); }

float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 pa = p - a, ba = b - a;
    const float len = Dot(ba, ba);
    // h is how far along the segment the nearest point lies, held to its ends. From (0, 0) to (10,
    // 0), the point (13, 4) gives 1.3, clamped to 1, and a distance of 5. A segment of no length
    // takes h = 0 and acts as a dot.
    const float h = len > 0 ? std::clamp(Dot(pa, ba) / len, 0.0f, 1.0f) : 0.0f;
    return Length(pa - ba * h);
}

// Strokes of the characters Text draws, in a box 0.6 wide and 1 high, y down.
std::vector<std::vector<Vector2>> Glyph(char c) {
    auto arc = [](Vector2 centre, Vector2 radii, float a0, float a1) {
        std::vector<Vector2> pts;
        const int steps = 14;
        // Both ends are included, giving 15 points, so a full turn closes on its first point.
        // Angles grow clockwise because y points down.
        for (int i = 0; i <= steps; ++i) {
            const float a = (a0 + (a1 - a0) * static_cast<float>(i) / steps) * Deg2Rad;
            pts.push_back({centre.x + radii.x * std::cos(a), centre.y + radii.y * std::sin(a)});
        }
        return pts;
    };
    // Makes one polyline of two, so the pen also draws the straight stretch from the end of a to
    // the start of b.
    auto join = [](std::vector<Vector2> a, const std::vector<Vector2>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    switch (c) {
        case '0':
            return {arc({0.3f, 0.5f}, {0.24f, 0.44f}, 0, 360)};
        case '1':
            return {{{0.12f, 0.24f}, {0.34f, 0.06f}, {0.34f, 0.94f}}};
        case '2':
            // The arc runs from the left over the top to just below its centre on the right;
            // joining adds the diagonal and then the foot.
            return {join(arc({0.3f, 0.3f}, {0.23f, 0.24f}, 195, 375),
                         {{0.06f, 0.94f}, {0.56f, 0.94f}})};
        case '3':
            // 450 degrees points straight down and 270 straight up, so the two bowls meet near the
            // middle.
            return {join(arc({0.29f, 0.28f}, {0.21f, 0.22f}, 200, 450),
                         arc({0.29f, 0.71f}, {0.25f, 0.23f}, 270, 520))};
        case '4':
            return {{{0.44f, 0.94f}, {0.44f, 0.06f}, {0.04f, 0.68f}, {0.58f, 0.68f}}};
        case '5':
            return {join({{0.52f, 0.06f}, {0.12f, 0.06f}, {0.08f, 0.46f}},
                         arc({0.3f, 0.66f}, {0.25f, 0.28f}, 230, 500))};
        case '6':
            // From 200 to 560 is a full turn, started at the left where the stem from the top
            // arrives.
            return {join({{0.48f, 0.06f}}, arc({0.3f, 0.66f}, {0.24f, 0.28f}, 200, 560))};
        case '8':
            return {arc({0.3f, 0.27f}, {0.2f, 0.21f}, 0, 360),
                    arc({0.3f, 0.72f}, {0.25f, 0.23f}, 0, 360)};
        case '+':
            return {{{0.06f, 0.5f}, {0.54f, 0.5f}}, {{0.3f, 0.26f}, {0.3f, 0.74f}}};
        case 'x':
            return {{{0.1f, 0.34f}, {0.5f, 0.9f}}, {{0.5f, 0.34f}, {0.1f, 0.9f}}};
        case '#':
            return {{{0.2f, 0.12f}, {0.14f, 0.88f}},
                    {{0.46f, 0.12f}, {0.4f, 0.88f}},
                    {{0.02f, 0.36f}, {0.58f, 0.36f}},
                    {{0.0f, 0.64f}, {0.56f, 0.64f}}};
        default:
            return {};
    }
}

}  // namespace

// With y down, -90 degrees is up: radius 10 about (0, 0) gives (0, -10).
Vector2 Shape::Polar(Vector2 centre, float radius, float degrees) {
    return {centre.x + radius * std::cos(degrees * Deg2Rad),
            centre.y + radius * std::sin(degrees * Deg2Rad)};
}

Shape Shape::Circle(Vector2 c, float r) {
    return Shape([=](Vector2 p) { return Length(p - c) - r; });
}

Shape Shape::Ellipse(Vector2 c, Vector2 radii) {
    // Scaled circle distance: exact on the axes, close enough for icon-sized ellipses.
    const float k = std::min(radii.x, radii.y);
    return Shape([=](Vector2 p) {
        const Vector2 q{(p.x - c.x) / radii.x, (p.y - c.y) / radii.y};
        return (Length(q) - 1) * k;
    });
}

Shape Shape::Box(Vector2 c, Vector2 half, float radius) {
    // A larger radius than the shorter half-size would turn the box inside out; half-sizes 10 × 4
    // with radius 6 use 4.
    radius = std::min({radius, half.x, half.y});
    return Shape([=](Vector2 p) {
        const Vector2 q{std::fabs(p.x - c.x) - half.x + radius,
                        std::fabs(p.y - c.y) - half.y + radius};
        const Vector2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
        // Measures to a box smaller by the radius, then grows it back. For half-sizes 10 × 5 and
        // radius 2, a point 13 right of the centre has q = (5, -3) and distance 5 - 2 = 3; the
        // centre has q = (-8, -3) and gets -3 - 2 = -5.
        return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    });
}

Shape Shape::Line(Vector2 a, Vector2 b, float width) {
    return Shape([=](Vector2 p) { return SegmentDistance(p, a, b) - width / 2; });
}

Shape Shape::Stroke(const std::vector<Vector2>& points, float width) {
    // Combining shapes copies their functions, so the points are shared instead of being copied
    // along each time.
    auto pts = std::make_shared<const std::vector<Vector2>>(points);
    return Shape([pts, width](Vector2 p) {
        // An empty list keeps this huge distance and covers nothing; a single point becomes a
        // round dot.
        float d = 1e9f;
        if (pts->size() == 1) d = Length(p - (*pts)[0]);
        for (size_t i = 1; i < pts->size(); ++i)
            d = std::min(d, SegmentDistance(p, (*pts)[i - 1], (*pts)[i]));
        return d - width / 2;
    });
}

Shape Shape::Polygon(std::vector<Vector2> points) {
    auto v = std::make_shared<const std::vector<Vector2>>(std::move(points));
    return Shape([v](Vector2 p) {
        // Distance to the nearest edge, signed by the crossing rule.
        const std::vector<Vector2>& pts = *v;
        const size_t n = pts.size();
        // Distances stay squared until the end, which saves a root per edge. The list needs at
        // least one point, as the first is read here.
        float d = Dot(p - pts[0], p - pts[0]);
        float s = 1;
        for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
            const Vector2 e = pts[j] - pts[i], w = p - pts[i];
            const float h = std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
            const Vector2 b = w - e * h;
            d = std::min(d, Dot(b, b));
            // An edge counts when p.y lies within its height and p is on the counted side of it.
            // Each such edge flips the sign, so an odd number means inside. Pairing >= with <
            // makes a corner shared by two edges count once, not twice.
            const bool c1 = p.y >= pts[i].y, c2 = p.y<pts[j].y, c3 = e.x * w.y> e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    });
}

Shape Shape::Ring(Vector2 c, float radius, float width) {
    return Shape([=](Vector2 p) { return std::fabs(Length(p - c) - radius) - width / 2; });
}

Shape Shape::Arc(Vector2 c, float radius, float width, float a0, float a1) {
    std::vector<Vector2> pts;
    // About one segment per 6 degrees: 90 degrees gives 15, while 10 degrees would give 1 and is
    // raised to 4.
    const int steps = std::max(4, static_cast<int>(std::fabs(a1 - a0) / 6));
    for (int i = 0; i <= steps; ++i)
        pts.push_back(Polar(c, radius, a0 + (a1 - a0) * static_cast<float>(i) / steps));
    return Stroke(pts, width);
}

Shape Shape::Star(Vector2 c, float outer, float inner, int points, float rotation) {
    std::vector<Vector2> pts;
    // Even corners are tips and odd ones notches. Five points make ten corners 36 degrees apart,
    // starting with a tip at the top.
    for (int i = 0; i < points * 2; ++i)
        pts.push_back(Polar(c, i % 2 ? inner : outer,
                            -90 + rotation + 180.0f * static_cast<float>(i) / points));
    return Polygon(std::move(pts));
}

Shape Shape::Regular(Vector2 c, float radius, int sides, float rotation) {
    std::vector<Vector2> pts;
    for (int i = 0; i < sides; ++i)
        pts.push_back(Polar(c, radius, -90 + rotation + 360.0f * static_cast<float>(i) / sides));
    return Polygon(std::move(pts));
}

Shape Shape::Text(const std::string& text, Vector2 topLeft, float height, float weight) {
    Shape all;
    float x = topLeft.x;
    for (char c : text) {
        for (const auto& stroke : Glyph(c)) {
            std::vector<Vector2> pts;
            for (Vector2 q : stroke) pts.push_back({x + q.x * height, topLeft.y + q.y * height});
            Shape s = Stroke(pts, weight);
            // Starting from the first stroke avoids wrapping an empty shape, which would add a
            // call to each sample and change nothing.
            all = all.empty() ? s : (all | s);
        }
        // Each character advances the same width, even one with no strokes such as a space: height
        // 10 and weight 2 give 6 + 1.6 = 7.6.
        x += 0.6f * height + weight * 0.8f;
    }
    return all;
}

Shape Shape::operator|(const Shape& o) const {
    // The functions hold copies, since operands are often temporaries that are gone before the
    // result is sampled.
    Shape a = *this;
    return Shape([a, o](Vector2 p) { return std::min(a(p), o(p)); });
}

Shape Shape::operator&(const Shape& o) const {
    Shape a = *this;
    return Shape([a, o](Vector2 p) { return std::max(a(p), o(p)); });
}

Shape Shape::operator-(const Shape& o) const {
    Shape a = *this;
    // Negating o swaps its inside and outside. A point at -3 in this shape and -1 in o gets
    // max(-3, 1) = 1, so it is cut away.
    return Shape([a, o](Vector2 p) { return std::max(a(p), -o(p)); });
}

Shape Shape::Grown(float r) const {
    Shape a = *this;
    // Lowering each distance by r moves the zero line outwards: a point 2 outside becomes -1,
    // inside, when grown by 3.
    return Shape([a, r](Vector2 p) { return a(p) - r; });
}

Shape Shape::Outline(float w) const {
    Shape a = *this;
    // The absolute value treats both sides of the edge alike, so the band reaches w / 2 inwards
    // and outwards.
    return Shape([a, w](Vector2 p) { return std::fabs(a(p)) - w / 2; });
}

Shape Shape::Moved(Vector2 d) const {
    Shape a = *this;
    return Shape([a, d](Vector2 p) { return a(p - d); });
}

Shape Shape::Turned(float degrees, Vector2 about) const {
    Shape a = *this;
    // The angle is negated because the sampled point is turned back to where the original shape
    // has it. Sine and cosine are worked out once, not per sample.
    const float c = std::cos(-degrees * Deg2Rad), s = std::sin(-degrees * Deg2Rad);
    return Shape([a, c, s, about](Vector2 p) {
        const Vector2 q = p - about;
        return a({about.x + q.x * c - q.y * s, about.y + q.x * s + q.y * c});
    });
}

Shape Shape::Scaled(float k, Vector2 about) const {
    Shape a = *this;
    // Multiplying by k restores true distances, so edges and outlines keep their width. A circle
    // of radius 5 doubled about its centre, sampled 12 away, reads 6 - 5 = 1 and returns 2. k must
    // be above zero.
    return Shape([a, k, about](Vector2 p) { return a(about + (p - about) / k) * k; });
}

Shape Shape::Mirrored(float x) const {
    Shape a = *this;
    // Reflects the queried point: with x = 50, a point at 30 reads the original at 70.
    return Shape([a, x](Vector2 p) { return a({2 * x - p.x, p.y}); });
}

}  // namespace artgen
