/*
 * Passes injected input on to Input and runs a frame in a fixed order: the game's step, then the
 * drawer, which so sees the state that step left.
 */
#include "engine/platform/FrameHost.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

void FrameHost::SetPointer(Vector2 position, bool down) { Input::SetPointer(position, down); }

void FrameHost::SetTouches(const std::vector<Vector2>& touches) { Input::SetTouches(touches); }

void FrameHost::SetKey(Key key, bool down) { Input::SetKey(key, down); }

bool FrameHost::Finished() const { return quit_ || Application::quitRequested; }

void FrameHost::Frame(float seconds) {
    World::Frame(seconds);
    if (drawer_) drawer_();
}

}  // namespace engine
