// The seam between the interface toolkit and the renderer: the toolkit sets the source once,
// the renderer calls it each drawn frame, so neither depends on when the other is linked in.
#pragma once

namespace engine {

struct UiDrawList;

// Fills the list with the interface of this frame (every active root canvas by sorting
// order). Null until the interface toolkit installs its builder; then the renderer draws
// no interface at all.
using InterfaceDrawListFn = void (*)(UiDrawList& list);
inline InterfaceDrawListFn InterfaceDrawListSource = nullptr;

}  // namespace engine
