// The headless driver's commands, through the C++ harness and through the real program.
#include <gtest/gtest.h>
#include <signal.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../unit/ScratchDir.h"
#include "engine/core/GameObject.h"
#include "engine/core/Texture.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "harness/GameSession.h"
#include "harness/HeadlessProcess.h"

using engine::GameObject;
using engine::Input;
using engine::RectTransform;
using engine::Vector2;
using nlohmann::json;

namespace {

// Records what the input looked like to a component in every frame.
class InputProbe : public engine::Component {
public:
    // One frame's input as a component sees it. keyDown, keyUp, pointerDown and pointerUp hold for
    // the frame of the change, while key and pointer hold for as long as the press lasts.
    struct Seen {
        bool keyDown, key, keyUp;
        bool pointerDown, pointer, pointerUp;
        Vector2 position;
    };
    // Must be set before the command under test runs, since frames already recorded are not read
    // again for another key.
    engine::Key watched = engine::Key::Escape;
    std::vector<Seen> frames;

    // Adds one entry for each frame the engine runs, so frames.size() also tells how many frames a
    // command took since the probe was added. A tap or a key must leave exactly two.
    void Update() override {
        const engine::Vector3 p = Input::mousePosition();
        frames.push_back({Input::GetKeyDown(watched),
                          Input::GetKey(watched),
                          Input::GetKeyUp(watched),
                          Input::GetMouseButtonDown(0),
                          Input::GetMouseButton(0),
                          Input::GetMouseButtonUp(0),
                          {p.x, p.y}});
    }
};

// The probe sits on an object of its own with no parent, so it needs no canvas and covers nothing
// a press could land on.
InputProbe* AddProbe() { return GameObject::Create("Probe")->AddComponent<InputProbe>(); }

// A widget under parent at the bottom-left anchor, its pivot at its own bottom-left.
GameObject* AddWidget(const std::string& name, GameObject* parent, Vector2 at, Vector2 size) {
    // The cast below is unchecked: it relies on this call, with its last argument true, giving the
    // object a RectTransform rather than a plain transform.
    GameObject* g = GameObject::Create(name, parent->transform(), true);
    auto* rt = static_cast<RectTransform*>(g->transform());
    // With anchors and pivot all at (0, 0), anchoredPosition is the offset from the parent's
    // bottom-left corner to the widget's own, and sizeDelta is the full size. A 300 x 100 widget
    // at (100, 200) therefore has its centre at (250, 250).
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = at;
    rt->sizeDelta = size;
    g->AddComponent<engine::Image>();  // a press lands only on what draws
    return g;
}

// Anything that is not an object counts as no error here, so a caller that reads raw output has to
// check is_object() first.
bool IsError(const json& answer) { return answer.is_object() && answer.contains("error"); }

// A session already on the title scene.
class DriverTest : public ::testing::Test {
protected:
    // The title scene opens on the first frame, and the tests below need its Canvas. Frame counts
    // in them are therefore taken relative to a start value, not from zero.
    void SetUp() override { session.Frames(1); }
    // GoogleTest builds a new fixture for each test, so every test gets its own session, and it
    // exists before SetUp runs.
    GameSession session;
};

}  // namespace

// Pins the state on both sides of the first frame: a session starts at frame 0, still loading and
// without the title scene, and one frame is enough to finish that.
TEST(DriverBoot, TheFirstFrameOpensTheTitleScene) {
    GameSession session;
    json before = session.State();
    EXPECT_EQ(before["frame"], 0);
    EXPECT_EQ(before["loading"], true);
    EXPECT_NE(before["scene"], "title");

    EXPECT_EQ(session.Frames(1), 1);
    json after = session.State();
    EXPECT_EQ(after["scene"], "title");
    EXPECT_EQ(after["loading"], false);
    EXPECT_EQ(after["popups"], json::array());
    EXPECT_TRUE(after["ad"].is_null());
    EXPECT_TRUE(session.Find("Canvas").exists);
}

TEST_F(DriverTest, FramesAndWaitRunWholeFramesOfGameTime) {
    struct Case {
        std::string command;
        int64_t frames;
    };
    // Game time runs at 60 frames a second, so half a second is 30 frames. A wait of 0.01 s is
    // only 0.6 of a frame and still runs a whole one, while a wait of 0 runs none.
    const Case cases[] = {{"frames 0", 0},  {"frames 7", 7},  {"wait 1", 60},
                          {"wait 0.5", 30}, {"wait 0.01", 1}, {"wait 0", 0}};
    for (const Case& c : cases) {
        // The cases share one session, so each is measured from where the one before it stopped.
        const int64_t start = session.State()["frame"];
        json answer = session.Command(c.command);
        ASSERT_FALSE(IsError(answer)) << c.command << ": " << answer.dump();
        EXPECT_EQ(answer["frame"].get<int64_t>() - start, c.frames) << c.command;
    }
}

TEST_F(DriverTest, MalformedCommandsAnswerAnErrorAndTheRunGoesOn) {
    // Covers blank lines, unknown words, missing arguments and values of the wrong form or range.
    // 3000000000 is above 2147483647, the most a signed 32-bit number holds; February 30 is well
    // formed but no real date; and "key escape" fails because the driver calls that key "back".
    const char* bad[] = {"",
                         "   ",
                         "bogus",
                         "frames",
                         "frames -1",
                         "frames 1.5",
                         "frames x",
                         "wait",
                         "wait -1",
                         "wait nan",
                         "press 1",
                         "press a b",
                         "touches 1 2 3",
                         "key",
                         "key escape",
                         "tap",
                         "find",
                         "prefs",
                         "prefs get",
                         "prefs set-int K",
                         "prefs set-int K 3000000000",
                         "plain set-int K x",
                         "plain frob K",
                         "clock",
                         "clock +2x",
                         "clock +h",
                         "clock 2026-02-30T00:00:00",
                         "clock tomorrow"};
    // Read once before the loop, so one comparison afterwards shows that none of the lines moved
    // the game on. The last check then shows that the session still runs frames normally.
    const int64_t frame = session.State()["frame"];
    for (const char* line : bad) EXPECT_TRUE(IsError(session.Command(line))) << '"' << line << '"';
    EXPECT_EQ(session.State()["frame"], frame) << "a refused command ran frames";
    EXPECT_EQ(session.Frames(1), frame + 1);
}

// A typo in a count or a wait must not hang a run: past ten minutes of game time (or ten
// fingers) a command is refused before it runs a frame, and at the bound it runs in full.
TEST_F(DriverTest, CountsAndWaitsPastTheirBoundsAreRefused) {
    // The limit is 600 s x 60 = 36000 frames, so 36001 is the first count over it, and 600.01 s
    // comes to 36000.6 frames. 9223372036854775807 is the largest signed 64-bit number and the
    // value after it no longer fits one, so both the range check and the number parsing are
    // exercised. The touches line has 22 numbers, which makes eleven fingers.
    const char* refused[] = {"frames 36001",
                             "frames 100000000",
                             "frames 9223372036854775807",
                             "frames 99999999999999999999",
                             "wait 600.01",
                             "wait 100000000",
                             "wait 1e300",
                             "wait inf",
                             "touches 1 1 2 2 3 3 4 4 5 5 6 6 7 7 8 8 9 9 10 10 11 11"};
    const int64_t frame = session.State()["frame"];
    for (const char* line : refused) {
        const json answer = session.Command(line);
        // Stops at the first line that is accepted, because the frame comparison after the loop
        // would mean nothing once a command had run.
        ASSERT_TRUE(IsError(answer)) << '"' << line << "\" answered " << answer.dump();
        EXPECT_FALSE(answer["error"].get<std::string>().empty()) << line;
    }
    EXPECT_EQ(session.State()["frame"], frame) << "a refused command ran frames";

    struct Case {
        std::string command;
        int64_t frames;
    };
    // The largest accepted values must run in full and not be cut short. The ten touches take a
    // single frame however many fingers there are, and the empty touches after them lifts those
    // fingers in one more.
    const Case atTheBound[] = {
        {"frames 36000", 36000},
        {"wait 600", 36000},
        {"touches 1 1 2 2 3 3 4 4 5 5 6 6 7 7 8 8 9 9 10 10", 1},
        {"touches", 1},
    };
    for (const Case& c : atTheBound) {
        const int64_t start = session.State()["frame"];
        const json answer = session.Command(c.command);
        ASSERT_FALSE(IsError(answer)) << c.command << ": " << answer.dump();
        EXPECT_EQ(answer["frame"].get<int64_t>() - start, c.frames) << c.command;
    }
}

TEST_F(DriverTest, ClockMovesWithoutGameTime) {
    // The order of the rows matters, since each starts from the last result. January has 31 days,
    // so 27 days after January 5 is February 1, and a day back is January 31. 2028 is a leap year,
    // so February 29 is accepted and one second before its midnight rolls over to March 1.
    struct Case {
        std::string change;
        std::string clock;
    };
    // Each change applies to the clock the previous one left, from 2026-01-05T09:00:00.
    const Case cases[] = {
        {"+2h", "2026-01-05T11:00:00"},  {"+90m", "2026-01-05T12:30:00"},
        {"+30s", "2026-01-05T12:30:30"}, {"+27d", "2026-02-01T12:30:30"},
        {"-1d", "2026-01-31T12:30:30"},  {"2028-02-29T23:59:59", "2028-02-29T23:59:59"},
        {"+1s", "2028-03-01T00:00:00"}};
    // Taken before the changes to show that setting the clock, forward or back, runs no frames.
    const int64_t frame = session.State()["frame"];
    for (const Case& c : cases) EXPECT_EQ(session.Clock(c.change), c.clock) << c.change;
    EXPECT_EQ(session.State()["frame"], frame);
    EXPECT_EQ(session.State()["clock"], "2028-03-01T00:00:00");
}

TEST_F(DriverTest, ClockRunsWithGameTime) {
    session.Clock("2026-12-23T10:30:00");
    // One command of 3600 frames must move the clock by exactly a minute. The loop below then
    // covers the same path in single steps, where a small error in each frame could add up to a
    // missing second.
    session.Wait(60);
    EXPECT_EQ(session.State()["clock"], "2026-12-23T10:31:00");
    // Sixty single frames are one second, however the frame times round.
    for (int i = 0; i < 60; ++i) session.Frames(1);
    EXPECT_EQ(session.State()["clock"], "2026-12-23T10:31:01");
}

// A key command holds the key for one frame and lets go in the next, so a component sees keyDown
// and key together first, then keyUp alone.
TEST_F(DriverTest, KeyPressesAndReleasesOverTwoFrames) {
    const std::pair<std::string, engine::Key> keys[] = {{"back", engine::Key::Escape},
                                                        {"up", engine::Key::Up},
                                                        {"down", engine::Key::Down},
                                                        {"left", engine::Key::Left},
                                                        {"right", engine::Key::Right}};
    for (const auto& [name, key] : keys) {
        // Each key gets a new probe, so its list starts empty and index 0 is the frame of the
        // press.
        InputProbe* probe = AddProbe();
        probe->watched = key;
        const int64_t start = session.State()["frame"];
        // The command answers with the frame number reached, which is how the two frames are
        // counted from the driver's side. The probe's list counts them again from the component's
        // side.
        EXPECT_EQ(session.Key(name), start + 2) << name;
        ASSERT_EQ(probe->frames.size(), 2u) << name;
        EXPECT_TRUE(probe->frames[0].keyDown && probe->frames[0].key && !probe->frames[0].keyUp)
            << name;
        EXPECT_TRUE(!probe->frames[1].keyDown && !probe->frames[1].key && probe->frames[1].keyUp)
            << name;
        // Without this the old probe would stay in the scene and go on recording during the keys
        // that follow.
        engine::Destroy(probe->gameObject());
    }
}

// Follows one drag through three commands. The pointer stays down between them, so the move sees
// pointer without a new pointerDown, and the release reports its own position in the same frame as
// pointerUp.
TEST_F(DriverTest, PointerCommandsEachRunOneFrame) {
    InputProbe* probe = AddProbe();
    session.Press(10, 20);
    session.Move(30, 40);
    session.Release(50, 60);
    ASSERT_EQ(probe->frames.size(), 3u);
    EXPECT_TRUE(probe->frames[0].pointerDown);
    EXPECT_EQ(probe->frames[0].position, Vector2(10, 20));
    EXPECT_TRUE(probe->frames[1].pointer && !probe->frames[1].pointerDown);
    EXPECT_EQ(probe->frames[1].position, Vector2(30, 40));
    EXPECT_TRUE(probe->frames[2].pointerUp && !probe->frames[2].pointer);
    EXPECT_EQ(probe->frames[2].position, Vector2(50, 60));
}

// Each command gives the full set of fingers, and a phase comes from comparing it with the set
// before: (10, 10) again is Stationary, while (20, 20) to (25, 20) is Moved. The input can be read
// after the command returns because no further frame has run.
TEST_F(DriverTest, TouchesBeginMoveAndEnd) {
    session.Touches({{10, 10}, {20, 20}});
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).phase, engine::TouchPhase::Began);
    session.Touches({{10, 10}, {25, 20}});
    EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, engine::TouchPhase::Moved);
    // An empty set does not drop the fingers at once. They stay in the list for this frame with
    // the phase Ended, so the count is still 2.
    session.Touches({});
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Ended);
}

TEST(DriverTap, PressesTheCentreOfAWidgetAsScaledOnScreen) {
    struct Case {
        int width, height;
        Vector2 centre;  // of a 300 x 100 widget at (100, 200) of the 1080 x 1920 layout
    };
    // A taller screen scales by the geometric mean of its width and height ratios.
    const float tall = std::sqrt(2340.0f / 1920.0f);
    const Case cases[] = {{1080, 1920, {250, 250}},
                          {540, 960, {125, 125}},
                          {2160, 3840, {500, 500}},
                          {1080, 2340, {250 * tall, 250 * tall}}};
    for (const Case& c : cases) {
        // The screen size is an option of the session, so each size needs a session of its own and
        // a frame to open the title scene.
        GameSession::Options options;
        options.screenWidth = c.width;
        options.screenHeight = c.height;
        GameSession session(options);
        session.Frames(1);
        GameObject* canvas = GameObject::Find("Canvas");
        ASSERT_NE(canvas, nullptr);
        // The inner call makes the Panel first and passes it on as the Button's parent. Both hang
        // from bottom-left corners, so the Button's offset stays (100, 200) in layout units even
        // when the canvas is not 1080 x 1920.
        GameObject* button = AddWidget("Button", AddWidget("Panel", canvas, {0, 0}, {1080, 1920}),
                                       {100, 200}, {300, 100});
        // Added after the boot frame, so it records only the two frames of the tap: press, then
        // release.
        InputProbe* probe = button->AddComponent<InputProbe>();

        EXPECT_EQ(session.Tap("Canvas/Panel/Button"), "Canvas/Panel/Button") << c.width;
        ASSERT_EQ(probe->frames.size(), 2u);
        EXPECT_TRUE(probe->frames[0].pointerDown);
        // Compared with a tolerance because the tall screen's scale is not a round number.
        EXPECT_NEAR(probe->frames[0].position.x, c.centre.x, 1e-3) << c.width;
        EXPECT_NEAR(probe->frames[0].position.y, c.centre.y, 1e-3) << c.width;
        EXPECT_TRUE(probe->frames[1].pointerUp);
    }
}

TEST_F(DriverTest, TapAnswersWhatThePressLandedOn) {
    GameObject* canvas = GameObject::Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    // The centre of this button is (200, 200), which lies inside the 1080 x 600 Cover added next.
    // The tap is aimed at the Button but answers with the object that took the press, so a test
    // can tell when something is in the way.
    AddWidget("Button", canvas, {100, 100}, {200, 200});
    AddWidget("Cover", canvas, {0, 0}, {1080, 600});  // later sibling, drawn on top
    EXPECT_EQ(session.Tap("Canvas/Button"), "Canvas/Cover");
    EXPECT_EQ(session.Tap("any:Cover"), "Canvas/Cover");
}

TEST_F(DriverTest, TapRefusesWhatAPlayerCannotPress) {
    GameObject* canvas = GameObject::Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    AddWidget("Hidden", canvas, {0, 0}, {100, 100})->SetActive(false);
    struct Case {
        std::string path;
        std::string error;
    };
    // The messages are compared in full, and each names the part that failed. For
    // popup:Pause/btn_home that is the popup, since the child is not looked for once the popup is
    // missing. The camera does exist, but it has no rectangle to press.
    const Case cases[] = {{"Canvas/Hidden", "Canvas/Hidden is not active"},
                          {"Canvas/Missing", "no object at Canvas/Missing"},
                          {"popup:Pause", "no popup Pause"},
                          {"popup:Pause/btn_home", "no popup Pause"},
                          {"Main Camera", "Main Camera has no place on the screen"}};
    for (const Case& c : cases) {
        const int64_t frame = session.State()["frame"];
        json answer = session.Command("tap " + c.path);
        // If a tap were accepted there would be no "error" entry, and value() then gives an empty
        // string. That fails the comparison with a clear message instead of throwing.
        EXPECT_EQ(answer.value("error", ""), c.error) << c.path;
        // A refused tap must not run its press and release frames either.
        EXPECT_EQ(session.State()["frame"], frame) << c.path;
    }
}

TEST_F(DriverTest, FindTellsWhetherAnObjectExistsAndIsActive) {
    GameObject* canvas = GameObject::Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    // The space in the name is deliberate: the driver has to take the rest of the line as one path
    // and not split it into arguments.
    GameObject* panel = AddWidget("Scroll View", canvas, {0, 0}, {10, 10});
    AddWidget("Content", panel, {0, 0}, {10, 10});
    AddWidget("Off", canvas, {0, 0}, {10, 10})->SetActive(false);
    struct Case {
        std::string path;
        bool exists, active;
    };
    // A path that leads nowhere is an ordinary answer with exists false, not an error, even for a
    // popup that is not open or a cell when there is no board. An inactive object is still found
    // by its full path, with active false.
    const Case cases[] = {{"Canvas", true, true},
                          {"Canvas/Scroll View/Content", true, true},
                          {"any:Scroll View/Content", true, true},
                          {"any:Content", true, true},
                          {"Canvas/Off", true, false},
                          {"any:Off", false, false},  // any: finds active objects only
                          {"Canvas/Nothing", false, false},
                          {"Nothing", false, false},
                          {"popup:Pause", false, false},
                          {"cell:1,2", false, false}};
    for (const Case& c : cases) {
        GameSession::FindResult found = session.Find(c.path);
        EXPECT_EQ(found.exists, c.exists) << c.path;
        EXPECT_EQ(found.active, c.active) << c.path;
        EXPECT_FALSE(found.text) << c.path;  // none of them has a text
    }
}

TEST_F(DriverTest, FindReportsTheTextAndSpriteOfAWidget) {
    GameObject* canvas = GameObject::Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    // Made without AddWidget, which would add an Image. The label has only a Text, so the answer
    // must leave the sprite out.
    GameObject* label = GameObject::Create("Label", canvas->transform(), true);
    // The leading zeros show that the text comes back as written and is not turned into a number.
    label->AddComponent<engine::Text>()->text = "0000042";
    GameObject* icon = AddWidget("Icon", canvas, {0, 0}, {10, 10});
    // The texture and the sprite have different names on purpose: find must report the sprite's
    // "icon_skill1" and not "icons".
    icon->GetComponent<engine::Image>()->set_sprite(engine::Sprite::FromTexture(
        std::make_shared<engine::Texture>("icons", 4, 4), "icon_skill1"));
    GameSession::FindResult text = session.Find("Canvas/Label");
    ASSERT_TRUE(text.text);
    EXPECT_EQ(*text.text, "0000042");
    EXPECT_FALSE(text.sprite);
    GameSession::FindResult image = session.Find("Canvas/Icon");
    ASSERT_TRUE(image.sprite);
    EXPECT_EQ(*image.sprite, "icon_skill1");
}

TEST_F(DriverTest, SubsystemsExtendCommandsStateAndPaths) {
    // Names the driver already uses are refused with false, so an extension cannot replace a
    // built-in command or field. Empty functions are enough here because none of them gets
    // registered.
    EXPECT_FALSE(engine::Driver::AddCommand("state", {}));
    EXPECT_FALSE(engine::Driver::AddStateField("scene", {}));
    EXPECT_FALSE(engine::Driver::AddObjectField("exists", {}));

    // The handler's result becomes the answer to the command. The two arguments a and b give 2 x 2
    // = 4 frames.
    ASSERT_TRUE(engine::Driver::AddCommand("test-twice",
                                           [](engine::Driver& d, const engine::Driver::Command& c) {
                                               return d.RunFrames(c.args().size() * 2);
                                           }));
    const int64_t frame = session.State()["frame"];
    EXPECT_EQ(session.Command("test-twice a b")["frame"], frame + 4);

    // Static so that the callback needs no capture. If the driver still holds it after this test
    // returns, it does not refer to a dead local variable.
    static bool present = true;
    engine::Driver::AddStateField("testField", []() -> std::optional<json> {
        // Returning nullopt leaves the field out of the answer altogether, which differs from a
        // field that is present and null. The function is asked anew for each state command, so
        // changing the flag is enough.
        return present ? std::optional<json>(json{1, 2}) : std::nullopt;
    });
    EXPECT_EQ(session.State()["testField"], json({1, 2}));
    present = false;
    EXPECT_FALSE(session.State().contains("testField"));

    static bool busy = true;
    // One check that reports busy makes the whole state loading, though the title scene itself has
    // finished. The flag ends up false, so a check that stays registered would not hold up
    // anything later.
    engine::Driver::AddLoadingCheck("test", [] { return busy; });
    EXPECT_EQ(session.State()["loading"], true);
    busy = false;
    EXPECT_EQ(session.State()["loading"], false);

    GameObject* canvas = GameObject::Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    AddWidget("Label", AddWidget("Tile 1,2", canvas, {0, 0}, {100, 100}), {0, 0}, {50, 50});
    // The resolver gets the text between the colon and the first slash, here "1,2", and the driver
    // follows the rest of the path from the object it returns. A null result makes find answer
    // exists false and makes tap fail with the prefix and key in its message.
    engine::Driver::AddPathResolver("testtile", [](std::string_view key) {
        return GameObject::Find("Tile " + std::string(key));
    });
    // As with state fields, nullopt leaves the entry out, so it shows up for Label but not for the
    // tile that holds it.
    engine::Driver::AddObjectField("testName", [](GameObject* g) -> std::optional<json> {
        return g->name() == "Label" ? std::optional<json>(g->name()) : std::nullopt;
    });
    EXPECT_TRUE(session.Find("testtile:1,2").exists);
    EXPECT_FALSE(session.Find("testtile:3,3").exists);
    EXPECT_EQ(session.Command("find testtile:1,2/Label").value("testName", ""), "Label");
    EXPECT_FALSE(session.Command("find testtile:1,2").contains("testName"));
    EXPECT_EQ(session.Command("tap testtile:3,3")["error"], "no testtile 3,3");
}

// The stores, through the driver.

TEST(DriverPrefs, AValueSetBeforeARestartIsReadAfterIt) {
    GameSession session;
    session.Frames(1);
    session.PrefsSetInt("BEST_SCORE_STAGE1", 4096);
    session.PrefsSetText("LANGUAGE_TYPE", "Korean");
    // The plain store takes numbers beyond 32 bits, whereas prefs set-int refuses 3000000000.
    session.PlainSetInt("plainCount", 1234567890123);
    // A restart sets the frame count back to 0 and leaves the title scene to be opened again,
    // while both stores keep what was written.
    session.Restart();
    EXPECT_EQ(session.State()["frame"], 0);
    session.Frames(1);
    EXPECT_EQ(session.PrefsGet("BEST_SCORE_STAGE1").number, 4096);
    EXPECT_EQ(session.PrefsGet("LANGUAGE_TYPE").text, "Korean");
    EXPECT_EQ(session.PlainGet("plainCount").number, 1234567890123);
    session.PrefsDelete("BEST_SCORE_STAGE1");
    // A deletion has to last across a restart just as a value does, or the old score would come
    // back.
    session.Restart();
    EXPECT_FALSE(session.PrefsGet("BEST_SCORE_STAGE1").exists);
}

TEST(DriverPrefs, ARestartKeepsTheClockGoing) {
    GameSession::Options options;
    options.clock = "2026-12-23T10:30:00";
    GameSession session(options);
    // 90 seconds from 10:30:00 is 10:31:30. The restart resets the frame count but must not put
    // the clock back to the starting option.
    session.Wait(90);
    session.Restart();
    EXPECT_EQ(session.State()["clock"], "2026-12-23T10:31:30");
}

TEST(DriverPrefs, AValueNotWrittenThroughTheDigestReadsAsTheDefault) {
    struct Case {
        std::vector<std::string> setup;
        GameSession::StoredRead expected;
    };
    // prefs and plain commands reach the same key, but only prefs writes the digest that goes with
    // the value. A plain write after it leaves the two out of step, so the key still exists yet
    // reads as 0 and empty text, even when plain writes the same digit 5 as text. Only a delete
    // makes exists false.
    const Case cases[] = {
        {{"prefs set-int K 5"}, {true, 5, ""}},
        {{"prefs set-text K hello there"}, {true, 0, "hello there"}},
        {{"plain set-text K hello"}, {true, 0, ""}},
        {{"plain set-int K 5"}, {true, 0, ""}},
        {{"prefs set-int K 5", "plain set-int K 6"}, {true, 0, ""}},
        {{"prefs set-text K abc", "plain set-text K abd"}, {true, 0, ""}},
        {{"prefs set-int K 5", "plain set-text K 5"}, {true, 0, ""}},
        {{"prefs set-int K 5", "prefs delete K"}, {false, 0, ""}},
    };
    for (const Case& c : cases) {
        GameSession session;
        for (const std::string& line : c.setup)
            ASSERT_EQ(session.Command(line), json({{"ok", true}})) << line;
        GameSession::StoredRead read = session.PrefsGet("K");
        // The last command is what sets a case apart, so it serves as the label in failure
        // messages.
        const std::string story = c.setup.back();
        EXPECT_EQ(read.exists, c.expected.exists) << story;
        EXPECT_EQ(read.number, c.expected.number) << story;
        EXPECT_EQ(read.text, c.expected.text) << story;
    }
}

// The real program.

TEST(HeadlessProgram, AnswersEveryCommandWithOneJsonLineUntilQuit) {
    ScratchDir data;
    HeadlessProcess game(
        {"--data-dir", data.Path().string(), "--seed", "7", "--clock", "2026-12-23T10:30:00"});
    ASSERT_TRUE(game.Started()) << HeadlessProcess::Binary();
    // The checks below pick answers by position: 9 is the clock change and 17 the second read of
    // A. A command inserted before them shifts those numbers. The state after quit is there to
    // show that it gets no answer.
    const std::vector<std::string> commands = {"state",
                                               "frames 2",
                                               "bogus",
                                               "",
                                               "frames",
                                               "wait x",
                                               "find Canvas",
                                               "tap Nowhere",
                                               "prefs get A",
                                               "clock +1h",
                                               "key left",
                                               "press 10 10",
                                               "move 20 20",
                                               "release 20 20",
                                               "touches 1 1",
                                               "touches",
                                               "prefs set-text A two words",
                                               "prefs get A",
                                               "quit",
                                               "state"};
    // All commands are sent before any answer is read, so the program has to work through a queue
    // of lines and keep its answers in order.
    for (const std::string& c : commands) ASSERT_TRUE(game.Send(c));
    std::vector<std::string> lines;
    EXPECT_EQ(game.Finish(&lines), 0);

    // Everything up to quit is answered, in order, and nothing after it.
    ASSERT_EQ(lines.size(), commands.size() - 1) << game.Log();
    for (size_t i = 0; i < lines.size(); ++i) {
        // With exceptions turned off, a line that is not JSON gives a discarded value. It fails
        // is_object() with the line printed, instead of ending the test with a throw.
        json answer = json::parse(lines[i], nullptr, false);
        ASSERT_TRUE(answer.is_object()) << commands[i] << " -> " << lines[i];
        // A missing object is an error for tap but not for find, and reading the unset key A is
        // not an error either.
        const bool refused = commands[i] == "bogus" || commands[i].empty() ||
                             commands[i] == "frames" || commands[i] == "wait x" ||
                             commands[i] == "tap Nowhere";
        EXPECT_EQ(IsError(answer), refused) << commands[i] << " -> " << lines[i];
    }
    // The state was asked for before any frame ran, so no scene is open and its name is empty.
    EXPECT_EQ(json::parse(lines[0])["scene"], "");
    EXPECT_EQ(json::parse(lines[1])["frame"], 2);
    EXPECT_EQ(json::parse(lines[9])["clock"], "2026-12-23T11:30:00");
    EXPECT_EQ(json::parse(lines[17])["text"], "two words");
    // quit itself is answered before the program ends, so its answer is the last line.
    EXPECT_EQ(lines.back(), R"({"ok":true})");
}

TEST(HeadlessProgram, EndOfInputEndsTheRunWithTheStoresClosed) {
    ScratchDir data;
    {
        // The block makes sure the first process is gone before the second opens the same data
        // folder.
        HeadlessProcess game({"--data-dir", data.Path().string()});
        ASSERT_TRUE(game.Started());
        game.Send("prefs set-int BEST 40");
        std::vector<std::string> lines;
        // There is no quit here: the input simply ends. The program must still exit with 0 and
        // leave the value where the next process can read it.
        EXPECT_EQ(game.Finish(&lines), 0);
        EXPECT_EQ(lines, std::vector<std::string>{R"({"ok":true})"});
    }
    HeadlessProcess again({"--data-dir", data.Path().string()});
    // If no answer comes, the text "null" is parsed in its place. Looking up "int" in that gives
    // null, so the comparison with 40 fails instead of the parse throwing.
    EXPECT_EQ(json::parse(again.Ask("prefs get BEST").value_or("null"))["int"], 40);
}

TEST(HeadlessProgram, ProgressSurvivesTheProcessBeingKilled) {
    ScratchDir data;
    {
        HeadlessProcess game({"--data-dir", data.Path().string()});
        ASSERT_TRUE(game.Started());
        // Waiting for each answer matters: it proves the write was accepted before the kill, so
        // the test does not depend on timing.
        ASSERT_EQ(game.Ask("prefs set-int STAGE_CLEAR_DATA 2"), R"({"ok":true})");
        ASSERT_EQ(game.Ask("plain set-text note kept"), R"({"ok":true})");
        // SIGKILL cannot be caught, so no closing code runs. Whatever the next process reads must
        // already have been handed over when the write was answered.
        game.Kill(SIGKILL);
    }
    HeadlessProcess again({"--data-dir", data.Path().string()});
    json read =
        json::parse(again.Ask("prefs get STAGE_CLEAR_DATA").value_or("null"), nullptr, false);
    EXPECT_EQ(read, json({{"exists", true}, {"int", 2}, {"text", ""}}));
    read = json::parse(again.Ask("plain get note").value_or("null"), nullptr, false);
    EXPECT_EQ(read["text"], "kept");
}

TEST(HeadlessProgram, AnUnwritableDataFolderCostsTheSavesNotTheRun) {
    ScratchDir scratch;
    // A folder below a plain file can never be made, whoever runs the test.
    const std::string blocker = scratch.Path().string() + "/file";
    // The temporary stream closes at the end of this statement, so the file is in place before the
    // program starts and tries to make its folder.
    std::ofstream(blocker) << "not a folder";
    HeadlessProcess game({"--data-dir", blocker + "/data"});
    ASSERT_TRUE(game.Started());
    // Saving is impossible, but the write still answers ok and the value can be read back while
    // this process lives. The failure shows up only in the log, which must name the folder.
    EXPECT_EQ(game.Ask("prefs set-int BEST 8"), R"({"ok":true})");
    EXPECT_EQ(json::parse(game.Ask("prefs get BEST").value_or("null"))["int"], 8);
    EXPECT_EQ(json::parse(game.Ask("frames 1").value_or("null"))["frame"], 1);
    EXPECT_EQ(game.Finish(), 0);
    EXPECT_NE(game.Log().find("storage: cannot keep progress in the data folder \"" + blocker +
                              "/data\""),
              std::string::npos)
        << game.Log();
}
