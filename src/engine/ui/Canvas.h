// The root of an interface layer: a screen overlay scaled from the reference layout.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct UiDrawList;

// Interfaces are laid out once, for a 1080 x 1920 portrait screen, and must look the same on
// every phone: each root canvas covers the screen and scales its units by a factor that
// matches the reference width and height half each, in log space, so a taller phone shows a
// little more height and nothing is cropped. Canvases draw one above the other by sorting
// order (then by hierarchy order); a nested canvas draws with its parent unless it asks to
// sort on its own.
class Canvas : public Component {
public:
    int sortingOrder = 0;
    bool overrideSorting = false;  // a nested canvas that sorts by its own order
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;

    // Screen pixels per canvas unit, for the current screen.
    float scaleFactor() const;
    static float ScaleFactorFor(Vector2 referenceResolution, float matchWidthOrHeight);
    static float DefaultScaleFactor();

    bool isRootCanvas() const;
    // The canvas whose sorting this one draws with (itself when it sorts on its own).
    const Canvas* sortingCanvas() const;

    // Lays out and places every widget now, as the frame loop does at the start and end of
    // each frame, for code that must read a layout it has just changed.
    static void ForceUpdateCanvases();
    // The canvases that sort on their own, active and enabled, in drawing order.
    static std::vector<Canvas*> DrawOrder();

    void Properties(PropertyVisitor& v) override;
};

// What the interface draws this frame: every active root canvas by sorting order, widgets in
// hierarchy order, with masks as clip rectangles and canvas groups' alpha applied. It is the
// renderer's InterfaceDrawListSource; headless runs never call it.
void BuildInterfaceDrawList(UiDrawList& list);

}  // namespace engine
