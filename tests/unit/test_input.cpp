// The primary pointer by touch: a phone's first finger presses, drags and releases the
// pointer that buttons, scroll views and the board read, and a mouse in use still wins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"

using engine::Input;
using engine::Vector2;

namespace {

// One frame: what the fingers (or the mouse) do before it, and the pointer it then reads.
struct Step {
    std::string what;
    std::vector<Vector2> touches;
    bool mouse = false;  // the mouse instead of the fingers
    Vector2 mouseAt;
    bool mouseDown = false;
    bool down, pressed, released;
    Vector2 at;
};

void Play(const std::vector<Step>& steps) {
    Input::Reset();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.mouse)
            Input::SetPointer(s.mouseAt, s.mouseDown);
        else
            Input::SetTouches(s.touches);
        Input::Latch();
        EXPECT_EQ(Input::GetMouseButton(0), s.down);
        EXPECT_EQ(Input::GetMouseButtonDown(0), s.pressed);
        EXPECT_EQ(Input::GetMouseButtonUp(0), s.released);
        EXPECT_EQ(Input::mousePosition().x, s.at.x);
        EXPECT_EQ(Input::mousePosition().y, s.at.y);
    }
    Input::Reset();
}

}  // namespace

TEST(InputTouch, OneFingerIsThePrimaryPointer) {
    Play({
        {"a finger lands", {{10, 20}}, false, {}, false, true, true, false, {10, 20}},
        {"it drags", {{30, 40}}, false, {}, false, true, false, false, {30, 40}},
        {"it holds still", {{30, 40}}, false, {}, false, true, false, false, {30, 40}},
        {"it lifts", {}, false, {}, false, false, false, true, {30, 40}},
        {"the pointer stays where it lifted", {}, false, {}, false, false, false, false, {30, 40}},
        {"the mouse moves it again", {}, true, {5, 6}, false, false, false, false, {5, 6}},
    });
}

TEST(InputTouch, ASecondFingerNeitherPressesAgainNorReleasesTheFirst) {
    Play({
        {"one finger", {{10, 10}}, false, {}, false, true, true, false, {10, 10}},
        {"a second joins", {{12, 10}, {50, 50}}, false, {}, false, true, false, false, {12, 10}},
        {"the second lifts", {{14, 10}}, false, {}, false, true, false, false, {14, 10}},
        {"the last lifts", {}, false, {}, false, false, false, true, {14, 10}},
    });
}

TEST(InputTouch, AMouseInUseTakesPrecedenceOverTheFingers) {
    Input::Reset();
    Input::SetPointer({100, 200}, true);
    Input::SetTouches({{10, 10}});
    Input::Latch();
    EXPECT_EQ(Input::mousePosition().x, 100);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::touchCount(), 1) << "the fingers are still reported as touches";
    Input::Reset();
}
