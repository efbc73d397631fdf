// The desktop backend's rules that need no window: cursor to pixels of the game's screen,
// keys, the margins' colour, frame time and pacing, and which addresses may be handed to the
// browser.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../unit/ScopedEnv.h"
#include "../unit/ScratchDir.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/native/FrameClock.h"
#include "engine/platform/native/NativeInput.h"
#include "engine/platform/native/NativeOpenURL.h"
#include "engine/platform/native/NativeRenderer.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

// One cursor position in window coordinates, the window and framebuffer sizes it was read under,
// and the pixel it must become.
struct PixelCase {
    double x, y;
    int windowW, windowH, framebufferW, framebufferH;
    Vector2 expected;
};

// Window y grows downwards and the game's y upwards, so y is scaled and then taken from the
// framebuffer height. On the HiDPI row (100, 200) doubles to (200, 400), and 1920 - 400 gives
// 1520.
TEST(NativeInputPixels, TopLeftScreenCoordinatesBecomeBottomLeftFramebufferPixels) {
    // The last row keeps the scale from dividing by a zero window size: it must give the origin.
    const PixelCase cases[] = {
        {0, 0, 540, 960, 540, 960, {0, 960}},           // top-left corner
        {0, 960, 540, 960, 540, 960, {0, 0}},           // bottom-left corner
        {540, 960, 540, 960, 540, 960, {540, 0}},       // bottom-right corner
        {100, 200, 540, 960, 540, 960, {100, 760}},     // same sizes: only y flips
        {100, 200, 540, 960, 1080, 1920, {200, 1520}},  // HiDPI: twice the pixels
        {270, 480, 540, 960, 810, 1440, {405, 720}},    // 1.5 scale, centre stays centre
        {10, 10, 0, 0, 540, 960, {0, 0}},               // a minimised window has no size
    };
    for (const auto& c : cases) {
        Vector2 p =
            NativeInput::ToPixels(c.x, c.y, c.windowW, c.windowH, c.framebufferW, c.framebufferH);
        EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.x << "," << c.y;
    }
}

TEST(NativeInputKeys, ArrowsAndEscapeMapEverythingElseIsIgnored) {
    const std::pair<int, Key> cases[] = {
        {GLFW_KEY_UP, Key::Up},       {GLFW_KEY_DOWN, Key::Down},     {GLFW_KEY_LEFT, Key::Left},
        {GLFW_KEY_RIGHT, Key::Right}, {GLFW_KEY_ESCAPE, Key::Escape}, {GLFW_KEY_W, Key::None},
        {GLFW_KEY_ENTER, Key::None},  {GLFW_KEY_F11, Key::None},
    };
    for (auto [glfwKey, key] : cases) EXPECT_EQ(NativeInput::KeyFor(glfwKey), key) << glfwKey;
}

// World and Input keep static state, so every test starts from a reset of both. Events go into the
// NativeInput object, and the tests read Input after a World::Frame.
class NativeInputFeed : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        Input::Reset();
        // Two framebuffer pixels to each window unit, so a position that skips the scaling fails
        // the checks.
        input.SetSizes(540, 960, 1080, 1920);
    }
    // A button or key still held at the end of a test must not show up in the next one.
    void TearDown() override { Input::Reset(); }
    NativeInput input;
};

TEST_F(NativeInputFeed, ClickArrivesAsPrimaryPointerInPixels) {
    input.OnCursor(100, 200);
    input.OnMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
    World::Frame(1 / 60.0f);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 200);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 1520);
    // The release gets a frame of its own, so that down and up are seen as separate edges.
    input.OnMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
    World::Frame(1 / 60.0f);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(NativeInputFeed, OtherMouseButtonsAreNotThePointer) {
    input.OnMouseButton(GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS);
    input.OnMouseButton(GLFW_MOUSE_BUTTON_MIDDLE, GLFW_PRESS);
    // A frame has to run before the check, or a wrongly forwarded press would not have shown yet.
    World::Frame(1 / 60.0f);
    EXPECT_FALSE(Input::GetMouseButton(0));
}

// The right button and the wheel are what a desktop player pans and zooms the showcase
// views with: neither presses a widget, and the wheel's notches last one frame.
TEST_F(NativeInputFeed, RightDragAndWheelReachTheGameBesideThePointer) {
    input.OnCursor(100, 200);
    input.OnMouseButton(GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS);
    input.OnScroll(0, 1.5);
    // Two scroll events before one frame add up: 1.5 + 1 = 2.5.
    input.OnScroll(0, 1);
    World::Frame(1 / 60.0f);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta(), 2.5f);
    input.OnCursor(120, 200);
    World::Frame(1 / 60.0f);
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta(), 0);
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 240);
    input.OnMouseButton(GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE);
    World::Frame(1 / 60.0f);
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetMouseButton(1));
    // Pressed and lifted with no frame between. The second frame takes the check past any
    // one-frame edge, so it sees only whether the button stuck.
    input.OnMouseButton(GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS);
    input.ReleaseAll();
    World::Frame(1 / 60.0f);
    World::Frame(1 / 60.0f);
    EXPECT_FALSE(Input::GetMouseButton(1));
}

// No cursor event follows the resize, so the position must be worked out again from the last
// window coordinates. At the old 2x scale (270, 480) was pixel (540, 960); at 1x it is (270, 1920
// - 480 = 1440).
TEST_F(NativeInputFeed, ResizeMovesTheStillCursorToItsNewPixel) {
    input.OnCursor(270, 480);
    input.SetSizes(1080, 1920, 1080, 1920);
    World::Frame(1 / 60.0f);
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 270);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 1440);
}

// A landscape window: the game's screen is 608 x 1080 pixels from x = 656 of a 1920 x 1080
// framebuffer, drawn from a 960 x 540 window on a HiDPI screen.
class NativeInputLandscape : public NativeInputFeed {
protected:
    // The base set-up comes first because it resets the input state and sets portrait sizes, which
    // are then replaced.
    void SetUp() override {
        NativeInputFeed::SetUp();
        input.SetSizes(960, 540, 1920, 1080);
    }
};

TEST_F(NativeInputLandscape, TheCursorIsReadInPixelsOfTheGamesScreen) {
    // The portrait shape at full height is 1080 * 540 / 960 = 607.5 wide, held as 608. Half of the
    // remaining 1312 pixels is the left margin, 656.
    EXPECT_EQ(input.fit().x, 656);
    EXPECT_EQ(input.fit().width, 608);
    input.OnCursor(480, 270);  // the window's middle
    input.OnMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
    World::Frame(1 / 60.0f);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // 480 window units are 960 framebuffer pixels, less the 656 of margin: 304, half of 608.
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 304);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 540);
}

TEST_F(NativeInputLandscape, APressOnAMarginReachesNothing) {
    // 327 doubles to 654, just left of the screen's first pixel at 656. 632 doubles to 1264 = 656
    // + 608, the first pixel past its right edge, so that edge already counts as margin. The other
    // two lie well inside the margins.
    for (double x : {100.0, 327.0, 632.0, 900.0}) {
        input.OnCursor(x, 270);
        input.OnMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
        World::Frame(1 / 60.0f);
        EXPECT_FALSE(Input::GetMouseButton(0)) << x;
        // Dragged onto the game and let go there: still nothing, not even a release.
        input.OnCursor(480, 270);
        input.OnMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
        World::Frame(1 / 60.0f);
        EXPECT_FALSE(Input::GetMouseButtonUp(0)) << x;
    }
}

TEST_F(NativeInputLandscape, APressOnTheGameIsFollowedOntoTheMarginAndReleasedThere) {
    input.OnCursor(480, 270);
    input.OnMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
    World::Frame(1 / 60.0f);
    input.OnCursor(200, 270);  // far into the left margin
    World::Frame(1 / 60.0f);
    EXPECT_TRUE(Input::GetMouseButton(0));
    // 200 * 2 - 656 = -256: during a drag the position is not clamped to the game's screen.
    EXPECT_FLOAT_EQ(Input::mousePosition().x, -256);
    input.OnMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
    World::Frame(1 / 60.0f);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

// The cursor starts on a margin, at framebuffer x 200. In the new window the same point belongs to
// the game, at y 960 - 100 = 860, and a press there counts although the mouse never moved.
TEST_F(NativeInputLandscape, AResizeToAPortraitWindowTakesTheMarginsAway) {
    input.OnCursor(100, 100);
    input.SetSizes(540, 960, 540, 960);
    World::Frame(1 / 60.0f);
    EXPECT_TRUE(input.fit().FillsWindow());
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 100);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 860);
    input.OnMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
    World::Frame(1 / 60.0f);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

TEST_F(NativeInputFeed, AutoRepeatIsNotANewPress) {
    input.OnKey(GLFW_KEY_LEFT, GLFW_PRESS);
    World::Frame(1 / 60.0f);
    EXPECT_TRUE(Input::GetKeyDown(Key::Left));
    // GLFW sends repeats while a key is held. They must leave the key held without raising another
    // down edge.
    input.OnKey(GLFW_KEY_LEFT, GLFW_REPEAT);
    World::Frame(1 / 60.0f);
    EXPECT_FALSE(Input::GetKeyDown(Key::Left));
    EXPECT_TRUE(Input::GetKey(Key::Left));
}

// No GLFW release event is sent here: ReleaseAll alone must produce the up edges that a real
// release gives, for buttons and keys alike.
TEST_F(NativeInputFeed, ReleaseAllLiftsWhatWasHeld) {
    input.OnCursor(10, 10);
    input.OnMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
    input.OnKey(GLFW_KEY_ESCAPE, GLFW_PRESS);
    World::Frame(1 / 60.0f);
    input.ReleaseAll();
    World::Frame(1 / 60.0f);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
    // One more frame, past the up edges, shows that nothing is still held.
    World::Frame(1 / 60.0f);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetKey(Key::Escape));
}

// Each camera but the last two candidates is ruled out for one reason: it clears depth only, draws
// into a texture or is disabled. Of "overlay" at depth 5 and "city" at depth 2 the lower depth
// wins, though "overlay" was added first.
TEST(NativeRendererMargins, TheFirstCameraThatClearsTheScreenGivesTheMarginsTheirColour) {
    // Cameras left by an earlier test would spoil the check for a world without any.
    World::Reset();
    EXPECT_EQ(NativeRenderer::MarginColor(), Color::black()) << "no camera: black";
    auto addCamera = [](const char* name, float depth, Camera::ClearFlags clear, Color color) {
        auto* camera = GameObject::Create(name)->AddComponent<Camera>();
        camera->depth = depth;
        camera->clearFlags = clear;
        camera->backgroundColor = color;
        // Returned so that a caller can change one more property, such as the target texture or
        // the enabled state.
        return camera;
    };
    addCamera("overlay", 5, Camera::ClearFlags::SolidColor, {1, 1, 0, 1});
    addCamera("depth only", 0, Camera::ClearFlags::Depth, {1, 0, 0, 1});
    addCamera("into a texture", 1, Camera::ClearFlags::SolidColor, {0, 0, 1, 1})->targetTexture =
        "BuildingView";
    addCamera("switched off", -1, Camera::ClearFlags::SolidColor, {1, 0, 1, 1})->set_enabled(false);
    addCamera("city", 2, Camera::ClearFlags::SolidColor, {0.2f, 0.6f, 0.4f, 0});
    // The city's alpha is 0, yet the margin colour comes back opaque.
    EXPECT_EQ(NativeRenderer::MarginColor(), Color(0.2f, 0.6f, 0.4f, 1));
    World::Reset();
}

// Each step is the time since the previous tick, kept between 0 and 0.1 s. From 10.02 to 13.0 is
// 2.98 s, cut to 0.1; from 13.0 back to 12.0 is negative and becomes 0.
TEST(FrameClockSteps, RealTimeClampedToATenthOfASecond) {
    FrameClock clock;
    clock.Restart(10.0, 60);
    EXPECT_FLOAT_EQ(clock.Tick(10.0, 60), 1 / 60.0f);  // first frame: nominal
    EXPECT_FLOAT_EQ(clock.Tick(10.02, 60), 0.02f);
    EXPECT_FLOAT_EQ(clock.Tick(13.0, 60), 0.1f);  // a stall
    EXPECT_FLOAT_EQ(clock.Tick(12.0, 60), 0.0f);  // a clock that went back
}

TEST(FrameClockPacing, FramesKeepToTheTargetRateWithoutBursts) {
    FrameClock clock;
    clock.Restart(0.0, 60);
    clock.Tick(0.0, 60);
    // The tick at 0 makes the next frame due at 16.7 ms, so at 4 ms about 12.7 ms remain.
    EXPECT_NEAR(clock.TimeUntilNextFrame(0.004), 1 / 60.0 - 0.004, 1e-9);
    // Already overdue: the wait is zero and never negative.
    EXPECT_EQ(clock.TimeUntilNextFrame(0.02), 0.0);
    // Slightly late: the grid holds, so the following frame comes a little sooner.
    clock.Tick(0.018, 60);
    // The next frame is due at 33.3 ms, not 18 + 16.7, which leaves 15.3 ms to wait.
    EXPECT_NEAR(clock.TimeUntilNextFrame(0.018), 2 / 60.0 - 0.018, 1e-9);
    // Far behind: a fresh period from now, not a run of zero waits.
    clock.Tick(1.0, 60);
    EXPECT_NEAR(clock.TimeUntilNextFrame(1.0), 1 / 60.0, 1e-9);
    // An uncapped rate never waits.
    clock.Tick(1.001, 0);
    EXPECT_EQ(clock.TimeUntilNextFrame(1.001), 0.0);
}

// getenv gives null for an unset variable, and a std::string must not be built from null.
std::string Current(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A stand-in xdg-open on PATH writes out the arguments it was given.
class NativeOpenURLSpawn : public ::testing::Test {
protected:
    void SetUp() override {
        // The script writes the argument count first and then one argument per line, into a file
        // beside itself. The temporary stream is closed at the end of the statement, so the script
        // is complete before it is run.
        std::ofstream(dir / "xdg-open")
            << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.args\"\n";
        // Without the execute bit the search along PATH would not run this file.
        std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
    }
    // Waits for a child process to end before reading, as the file could otherwise be missing or
    // half written.
    std::string Arguments() {
        ::wait(nullptr);
        std::ifstream in(dir / "xdg-open.args");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    ScratchDir scratch;
    const std::filesystem::path& dir = scratch.Path();
    ScopedEnv path{"PATH", (dir.string() + ":" + Current("PATH")).c_str()};
};

// The address is full of characters a shell would act on, with ${IFS} in place of a space. The
// leading 1 proves it arrived as a single argument, and a shell running the substitution would
// have left a file named "pwned".
TEST_F(NativeOpenURLSpawn, AddressIsOneArgumentAndNoShellReadsIt) {
    ASSERT_TRUE(NativeOpenURL("https://example.com/a?b=1&c=$(touch${IFS}pwned);`id`"));
    EXPECT_EQ(Arguments(), "1\nhttps://example.com/a?b=1&c=$(touch${IFS}pwned);`id`\n");
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

// Other schemes, a space inside the address and a leading dash, which a launcher could take for an
// option, are all turned down.
TEST_F(NativeOpenURLSpawn, RefusedAddressesStartNothing) {
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "https://a b", "-x"})
        EXPECT_FALSE(NativeOpenURL(url)) << url;
    EXPECT_FALSE(std::filesystem::exists(dir / "xdg-open.args"));
}

// The address itself is acceptable, so false here can only mean that the launcher could not be
// started.
TEST(NativeOpenURLMissing, NoLauncherOnPathIsAFailure) {
    ScopedEnv path("PATH", "/nonexistent");
    EXPECT_FALSE(NativeOpenURL("https://example.com"));
}

}  // namespace
