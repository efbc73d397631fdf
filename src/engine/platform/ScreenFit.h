// Where the portrait game sits in a window of any shape.
#pragma once

#include "engine/core/Math.h"

namespace engine {

// The interface is laid out for phones, which are portrait from 9:16 to 9:19.5; a desktop
// window or a browser tab may be any shape, even landscape. Stretching the layout to it
// hides half of it behind the panels, so the game's screen is the largest rectangle of the
// window whose shape lies within that band, centred, and the rest of the window is margin:
// drawn in the scene's background colour, and a press there reaches nothing. A window
// within the band is the game's screen as it is. Everything the game knows as the screen
// (its size, the canvases, cameras, raycasts, captured frames) is this rectangle; only the
// backend knows the window around it.
//
// Sizes are pixels; the rectangle's origin is its bottom-left corner, counted from the
// window's bottom-left corner.
struct ScreenFit {
    int x = 0, y = 0;
    int width = 1, height = 1;
    int windowWidth = 1, windowHeight = 1;

    // The fit for a window of that size in pixels; an empty window (minimised) is one pixel.
    static ScreenFit For(int windowWidth, int windowHeight);

    // A window pixel (y up from the bottom-left) as a pixel of the game's screen; outside
    // the rectangle the result lies off the screen.
    Vector2 ToScreen(Vector2 windowPixel) const;
    // Whether a window pixel is on the game's screen rather than a margin.
    bool Contains(Vector2 windowPixel) const;
    bool FillsWindow() const { return width == windowWidth && height == windowHeight; }
};

}  // namespace engine
