// Two-dimensional shapes as signed distance functions: circles, rounded boxes, polygons,
// strokes and arcs, and the ways to combine them.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace artgen {

using engine::Vector2;

// The interface art is drawn, not painted: every icon is a handful of shapes combined,
// and a distance function gives each shape an exact anti-aliased edge, an outline of any
// width (a grown copy) and a soft shadow (a blurred edge) for free. Distances are in
// pixels, negative inside; y grows downwards as in the picture.
class Shape {
public:
    using Fn = std::function<float(Vector2)>;

    Shape() = default;
    explicit Shape(Fn fn) : fn_(std::move(fn)) {}
    float operator()(Vector2 p) const { return fn_ ? fn_(p) : 1e9f; }
    bool empty() const { return !fn_; }

    static Shape Circle(Vector2 centre, float radius);
    static Shape Ellipse(Vector2 centre, Vector2 radii);
    // A box of the given centre and half-size with corners rounded by radius.
    static Shape Box(Vector2 centre, Vector2 half, float radius = 0);
    // A capsule: the segment a-b grown by half the width, with round ends.
    static Shape Line(Vector2 a, Vector2 b, float width);
    // A polyline stroked with round joins and ends.
    static Shape Stroke(const std::vector<Vector2>& points, float width);
    // Any simple polygon, convex or not.
    static Shape Polygon(std::vector<Vector2> points);
    // A ring of the given mid radius and width.
    static Shape Ring(Vector2 centre, float radius, float width);
    // Part of a ring from angle a0 to a1 (degrees, clockwise from +x on screen), round ends.
    static Shape Arc(Vector2 centre, float radius, float width, float a0, float a1);
    // A star of n points; rotation 0 puts a point straight up.
    static Shape Star(Vector2 centre, float outer, float inner, int points, float rotation = 0);
    // A regular polygon; rotation 0 puts a corner straight up.
    static Shape Regular(Vector2 centre, float radius, int sides, float rotation = 0);
    // Digits, '+', 'x' and '#' as rounded strokes in a box (top-left, size); the box's
    // height is the digits' height.
    static Shape Text(const std::string& text, Vector2 topLeft, float height, float weight);

    Shape operator|(const Shape& o) const;  // union
    Shape operator&(const Shape& o) const;  // intersection
    Shape operator-(const Shape& o) const;  // this without o
    // Grown by r (shrunk for negative r): outlines and rounded corners.
    Shape Grown(float r) const;
    // The band of width w around the edge.
    Shape Outline(float w) const;
    Shape Moved(Vector2 d) const;
    // Turned by degrees (clockwise on screen) about a point.
    Shape Turned(float degrees, Vector2 about) const;
    // Scaled about a point.
    Shape Scaled(float k, Vector2 about) const;
    // Mirrored left-right about the vertical line x.
    Shape Mirrored(float x) const;

    // Point at angle (degrees, clockwise from +x on screen) on a circle.
    static Vector2 Polar(Vector2 centre, float radius, float degrees);

private:
    Fn fn_;
};

}  // namespace artgen
