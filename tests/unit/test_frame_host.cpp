// The window-and-frame seam: the headless host's stepped frames and command loop, and the
// driver reaching frames and input only through the host it is given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldTest.h"
#include "engine/driver/Driver.h"
#include "engine/input/Input.h"
#include "engine/platform/FrameHost.h"
#include "engine/platform/headless/HeadlessHost.h"

using engine::Application;
using engine::FrameHost;
using engine::HeadlessHost;
using engine::Input;
using engine::Key;
using engine::Time;
using engine::Vector2;

namespace {

// What the input looked like to a component in each frame.
class InputSeen : public engine::Component {
public:
    // pointerDown and upDown hold the press itself, true in the frame where it begins, not whether
    // the button or key is held.
    struct Frame {
        bool pointerDown;
        Vector2 position;
        bool upDown;
        int touches;
    };
    std::vector<Frame> frames;

    // Adds one entry per update, so the index in frames counts the frames since the component was
    // added.
    void Update() override {
        const engine::Vector3 p = Input::mousePosition();
        frames.push_back({Input::GetMouseButtonDown(0),
                          {p.x, p.y},
                          Input::GetKeyDown(Key::Up),
                          Input::touchCount()});
    }
};

using HeadlessHostTest = enginetest::WorldTest;

TEST_F(HeadlessHostTest, StepsAreFixedFramesEachDrawnAfterItRan) {
    HeadlessHost host;
    EXPECT_FALSE(host.HasFrameDrawer());
    std::vector<int64_t> drawn;
    // Notes the frame number at the moment of drawing. Frame 1 is already counted when the first
    // draw comes, so the list starts at 1 and not at 0.
    host.SetFrameDrawer([&] { drawn.push_back(Time::frameCount); });
    EXPECT_TRUE(host.HasFrameDrawer());

    host.StepFrames(3);
    EXPECT_EQ(Time::frameCount, 3);
    // Each step adds a fixed 1/60 second whatever the real time taken, so three steps make 0.05.
    EXPECT_NEAR(Time::time, 3.0 / 60, 1e-6);
    EXPECT_EQ(drawn, (std::vector<int64_t>{1, 2, 3}));

    // Clearing the drawer stops the drawing but not the frames: the count goes on to 5 while drawn
    // stays at three entries.
    host.SetFrameDrawer(nullptr);
    host.StepFrames(2);
    EXPECT_EQ(Time::frameCount, 5);
    EXPECT_EQ(drawn.size(), 3u);
}

TEST_F(HeadlessHostTest, InjectedInputReachesTheNextFrame) {
    HeadlessHost host;
    auto* seen = engine::GameObject::Create("Seen")->AddComponent<InputSeen>();
    // An idle frame first, as the baseline: it shows that nothing was pressed before the input was
    // injected. The setters after it run no frame themselves; the second step picks up all three.
    host.StepFrames(1);
    host.SetPointer({10, 20}, true);
    host.SetKey(Key::Up, true);
    host.SetTouches({{10, 20}, {30, 40}});
    host.StepFrames(1);
    ASSERT_EQ(seen->frames.size(), 2u);
    EXPECT_FALSE(seen->frames[0].pointerDown);
    EXPECT_FALSE(seen->frames[0].upDown);
    EXPECT_EQ(seen->frames[0].touches, 0);
    EXPECT_TRUE(seen->frames[1].pointerDown);
    EXPECT_FLOAT_EQ(seen->frames[1].position.x, 10);
    EXPECT_FLOAT_EQ(seen->frames[1].position.y, 20);
    EXPECT_TRUE(seen->frames[1].upDown);
    EXPECT_EQ(seen->frames[1].touches, 2);
}

TEST_F(HeadlessHostTest, RunHandsItsTimeToTheCommandSourceUntilItRunsDry) {
    HeadlessHost host;
    host.Run();  // no source: nothing to wait for
    EXPECT_EQ(Time::frameCount, 0);

    int calls = 0;
    // Run calls the source again and again until it returns false. Calls 1 to 4 step two frames
    // each, which makes 8; the fifth only ends the loop.
    host.SetCommandSource([&] {
        ++calls;
        if (calls > 4) return false;
        host.StepFrames(2);
        return true;
    });
    host.Run();
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(Time::frameCount, 8);
}

TEST_F(HeadlessHostTest, RunEndsAfterQuitOrOnceTheGameQuits) {
    struct Case {
        const char* why;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*quit)(FrameHost&);
    };
    const Case cases[] = {
        {"the host's Quit", [](FrameHost& h) { h.Quit(); }},
        {"the game's Application::Quit", [](FrameHost&) { Application::Quit(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        HeadlessHost host;
        int calls = 0;
        host.SetCommandSource([&] {
            // The second call still returns true, so Run must check for the quit after each call
            // and not just trust the source's answer. The limit of 10 ends the loop if the quit
            // goes unnoticed, so the test fails instead of hanging.
            if (++calls == 2) c.quit(host);
            return calls < 10;
        });
        EXPECT_FALSE(host.Finished());
        host.Run();
        EXPECT_EQ(calls, 2);
        EXPECT_TRUE(host.Finished());
        // This flag belongs to the process, not to the host. Left set, it would make the next
        // case's host finished from the start.
        Application::quitRequested = false;
    }
}

// A host that only notes what is asked of it, so the driver's use of the seam shows.
class RecordingHost : public FrameHost {
public:
    // One line per call, in order. StepFrames only notes its count, so no frame runs and no time
    // passes on this host.
    std::vector<std::string> calls;

    void Run() override { calls.push_back("run"); }
    void StepFrames(int64_t count) override { calls.push_back("step " + std::to_string(count)); }
    void SetPointer(Vector2 p, bool down) override {
        calls.push_back("pointer " + Point(p) + (down ? " down" : " up"));
    }
    void SetTouches(const std::vector<Vector2>& touches) override {
        // With no fingers the line is just "touches"; two give "touches 1,2 3,4".
        std::string line = "touches";
        for (Vector2 p : touches) line += " " + Point(p);
        calls.push_back(line);
    }
    void SetKey(Key key, bool down) override {
        // Keys are noted by their enum number, so a test must build its expected text from the
        // same cast.
        calls.push_back("key " + std::to_string(static_cast<int>(key)) + (down ? " down" : " up"));
    }

private:
    static std::string Point(Vector2 p) {
        // Drops any fraction, so the tests use whole coordinates.
        return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
    }
};

using DriverOverHostTest = enginetest::WorldTest;

TEST_F(DriverOverHostTest, FramesAndInputGoThroughTheHost) {
    // Worked out from the enum so that renumbering the keys doesn't break the table. The command
    // "key back" stands for Key::Escape.
    const std::string up = std::to_string(static_cast<int>(Key::Up));
    const std::string back = std::to_string(static_cast<int>(Key::Escape));
    struct Case {
        std::string command;
        std::vector<std::string> calls;
    };
    // Waits are turned into frames at 60 a second, so 0.5 becomes 30. Input commands step one
    // frame after the change so that the game sees it, and a key gets one frame down and one up.
    // An unknown key or a negative count must leave the host untouched.
    const Case cases[] = {
        {"frames 7", {"step 7"}},
        {"wait 0.5", {"step 30"}},
        {"wait 0", {"step 0"}},
        {"press 10 20", {"pointer 10,20 down", "step 1"}},
        {"release 11 21", {"pointer 11,21 up", "step 1"}},
        {"touches 1 2 3 4", {"touches 1,2 3,4", "step 1"}},
        {"touches", {"touches", "step 1"}},
        {"key up", {"key " + up + " down", "step 1", "key " + up + " up", "step 1"}},
        {"key back", {"key " + back + " down", "step 1", "key " + back + " up", "step 1"}},
        {"key sideways", {}},
        {"frames -1", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        RecordingHost host;
        engine::Driver driver(host);
        driver.Run(c.command);
        EXPECT_EQ(host.calls, c.calls);
    }
}

// A move names no button state, so the driver repeats the last one: up before any press, down
// between press and release, up again after.
TEST_F(DriverOverHostTest, AMoveKeepsThePointerAsThePressLeftIt) {
    RecordingHost host;
    engine::Driver driver(host);
    driver.Run("move 1 1");
    driver.Run("press 2 2");
    driver.Run("move 3 3");
    driver.Run("release 4 4");
    driver.Run("move 5 5");
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"pointer 1,1 up", "step 1", "pointer 2,2 down", "step 1",
                                        "pointer 3,3 down", "step 1", "pointer 4,4 up", "step 1",
                                        "pointer 5,5 up", "step 1"}));
}

TEST_F(DriverOverHostTest, TheRunIsFinishedByQuitOrByTheHost) {
    RecordingHost host;
    engine::Driver driver(host);
    EXPECT_FALSE(driver.Finished());
    // The driver reports the host's end as its own, while the quit command below ends only the
    // driver.
    host.Quit();
    EXPECT_TRUE(driver.Finished());

    RecordingHost other;
    engine::Driver quitting(other);
    EXPECT_EQ(quitting.Run("quit"), (engine::Driver::Json{{"ok", true}}));
    EXPECT_TRUE(quitting.Finished());
    // The host stays usable: another driver may run on it after a quit.
    EXPECT_FALSE(other.Finished());
}

}  // namespace
