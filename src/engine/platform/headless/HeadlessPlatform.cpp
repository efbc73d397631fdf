/*
 * Steps the world one fixed-length frame at a time and calls the drawer, if one is set, after each
 * step.
 */
#include "engine/platform/headless/HeadlessPlatform.h"

#include "engine/core/World.h"

namespace engine {

namespace {
// A function-local static is built on first use, so callers need not care about initialization
// order.
std::function<void()>& Drawer() {
    static std::function<void()> drawer;
    return drawer;
}
}  // namespace

void HeadlessPlatform::RunFrames(int64_t count) {
    for (int64_t i = 0; i < count; ++i) {
        World::Frame(kFrameSeconds);
        if (Drawer()) Drawer()();
    }
}

void HeadlessPlatform::SetFrameDrawer(std::function<void()> drawer) {
    Drawer() = std::move(drawer);
}

bool HeadlessPlatform::HasFrameDrawer() { return static_cast<bool>(Drawer()); }

}  // namespace engine
