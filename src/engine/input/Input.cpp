#include "engine/input/Input.h"

#include <algorithm>
#include <array>

#include "engine/core/World.h"

namespace engine {

namespace {

constexpr size_t kKeys = 6;

struct InputState {
    Vector2 rawPointer;
    bool rawDown = false;
    std::array<bool, kKeys> rawKeys{};
    // Presses and releases that happened since the last latch, so a press and release
    // between two frames is still seen.
    bool pressedSince = false, releasedSince = false;
    std::array<bool, kKeys> keyPressedSince{}, keyReleasedSince{};
    std::vector<Vector2> rawTouches;
    bool rawSecondary = false, secondaryPressedSince = false;
    float rawScroll = 0;

    Vector2 pointer;
    bool down = false, pressed = false, released = false;
    std::array<bool, kKeys> keys{}, keyPressed{}, keyReleased{};
    std::vector<Touch> touches;
    bool secondary = false, secondaryPressed = false, secondaryReleased = false;
    float scroll = 0;
    std::vector<Vector2> lastTouches;
    // The pointer stands where the last touch was until the mouse moves again.
    bool pointerFromTouch = false;

    std::vector<const void*> overlays;
    // An overlay held input at this frame's latch; it goes on holding keys until the next.
    bool heldAtLatch = false;
};

// Never destroyed: objects torn down with the world at exit (an ad's screen) still end their
// overlays, and the world may outlive a plain static made after it.
InputState& S() {
    static InputState& s = *new InputState;
    return s;
}

// The primary pointer of the frame. A phone has no mouse: its first finger is the pointer,
// pressed when a finger lands on an empty screen and released when the last one lifts, so
// that everything that reads the pointer (buttons, scroll views, swipes) works by touch. A
// mouse in use takes precedence.
void LatchPointer(InputState& s) {
    const bool mouseBusy = s.rawDown || s.pressedSince || s.releasedSince;
    const bool touching = !s.rawTouches.empty(), touched = !s.lastTouches.empty();
    if (!mouseBusy && (touching || touched)) {
        s.pointer = touching ? s.rawTouches.front() : s.lastTouches.front();
        s.pressed = touching && !touched;
        s.released = !touching && touched;
        s.down = touching;
        s.pointerFromTouch = true;
        return;
    }
    if (!s.pointerFromTouch) s.pointer = s.rawPointer;
    s.pressed = s.pressedSince;
    s.released = s.releasedSince;
    s.down = s.rawDown || s.pressed;
    s.pressedSince = s.releasedSince = false;
}

// Latches input before the components of each frame run.
class InputSystem final : public FrameSystem {
public:
    void PreUpdate() override { Input::Latch(); }
    void Reset() override { Input::Reset(); }
};

// Each setter calls this, so the latch hook joins the frame loop with the first input. The system
// is static so that the pointer handed over stays valid.
void EnsureSystem() {
    static InputSystem system;
    static bool added = false;
    if (!added) {
        World::AddSystem(&system);
        added = true;
    }
}

}  // namespace

void Input::SetPointer(Vector2 position, bool down) {
    EnsureSystem();
    auto& s = S();
    s.rawPointer = position;
    s.pointerFromTouch = false;
    if (down && !s.rawDown) s.pressedSince = true;
    if (!down && s.rawDown) s.releasedSince = true;
    s.rawDown = down;
}

void Input::SetKey(Key k, bool down) {
    EnsureSystem();
    auto& s = S();
    size_t i = static_cast<size_t>(k);
    if (i >= kKeys) return;
    if (down && !s.rawKeys[i]) s.keyPressedSince[i] = true;
    if (!down && s.rawKeys[i]) s.keyReleasedSince[i] = true;
    s.rawKeys[i] = down;
}

void Input::SetTouches(const std::vector<Vector2>& positions) {
    EnsureSystem();
    S().rawTouches = positions;
}

void Input::SetSecondaryButton(bool down) {
    EnsureSystem();
    auto& s = S();
    if (down && !s.rawSecondary) s.secondaryPressedSince = true;
    s.rawSecondary = down;
}

void Input::AddScroll(float notches) {
    EnsureSystem();
    S().rawScroll += notches;
}

void Input::Latch() {
    auto& s = S();
    LatchPointer(s);
    s.secondaryReleased = s.secondary && !s.rawSecondary && !s.secondaryPressedSince;
    s.secondaryPressed = s.secondaryPressedSince;
    s.secondary = s.rawSecondary || s.secondaryPressed;
    s.secondaryPressedSince = false;
    s.scroll = s.rawScroll;
    s.rawScroll = 0;
    for (size_t i = 0; i < kKeys; ++i) {
        s.keyPressed[i] = s.keyPressedSince[i];
        s.keyReleased[i] = s.keyReleasedSince[i];
        s.keys[i] = s.rawKeys[i] || s.keyPressed[i];
        s.keyPressedSince[i] = s.keyReleasedSince[i] = false;
    }
    // Touches are matched to last frame's by index: new indices begin, missing ones end.
    std::vector<Touch> next;
    for (size_t i = 0; i < s.rawTouches.size(); ++i) {
        TouchPhase ph = TouchPhase::Began;
        if (i < s.lastTouches.size())
            ph = s.lastTouches[i] == s.rawTouches[i] ? TouchPhase::Stationary : TouchPhase::Moved;
        next.push_back({static_cast<int>(i), s.rawTouches[i], ph});
    }
    for (size_t i = s.rawTouches.size(); i < s.lastTouches.size(); ++i)
        next.push_back({static_cast<int>(i), s.lastTouches[i], TouchPhase::Ended});
    s.touches = std::move(next);
    s.lastTouches = s.rawTouches;
    s.heldAtLatch = !s.overlays.empty();
}

void Input::Reset() { S() = InputState{}; }

bool Input::GetMouseButtonDown(int b) {
    return b == 0 ? S().pressed : b == 1 && S().secondaryPressed;
}
bool Input::GetMouseButton(int b) { return b == 0 ? S().down : b == 1 && S().secondary; }
bool Input::GetMouseButtonUp(int b) {
    return b == 0 ? S().released : b == 1 && S().secondaryReleased;
}
Vector3 Input::mousePosition() { return {S().pointer.x, S().pointer.y, 0}; }
float Input::mouseScrollDelta() { return S().scroll; }

namespace {

bool KeysHeld(const InputState& s) { return s.heldAtLatch || !s.overlays.empty(); }

bool Read(const std::array<bool, kKeys>& keys, Key k) {
    return static_cast<size_t>(k) < kKeys && keys[static_cast<size_t>(k)];
}

}  // namespace

bool Input::GetKeyDown(Key k) { return !KeysHeld(S()) && Read(S().keyPressed, k); }
bool Input::GetKey(Key k) { return !KeysHeld(S()) && Read(S().keys, k); }
bool Input::GetKeyUp(Key k) { return !KeysHeld(S()) && Read(S().keyReleased, k); }
int Input::touchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int i) {
    auto& t = S().touches;
    return i >= 0 && i < static_cast<int>(t.size()) ? t[static_cast<size_t>(i)] : Touch{};
}

void Input::BeginOverlay(const void* owner) {
    auto& overlays = S().overlays;
    if (std::find(overlays.begin(), overlays.end(), owner) == overlays.end())
        overlays.push_back(owner);
}

void Input::EndOverlay(const void* owner) { std::erase(S().overlays, owner); }

bool Input::OverlayHoldsInput() { return !S().overlays.empty(); }

bool Input::GetOverlayKeyDown(Key k) { return Read(S().keyPressed, k); }

}  // namespace engine
