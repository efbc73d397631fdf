// How a finger meets the interface: which widget a press lands on across canvases, when a
// button clicks, what the board may take, and how a scroll view follows a drag.
#include <cmath>

#include "UiTest.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/ScreenPoint.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace engine;
using enginetest::At;
using enginetest::Place;
using enginetest::Stretch;

namespace {

// A game component that takes presses on its widget, as the board's swipe area does.
class Pad : public Component, public PointerHandler {
public:
    // Calls are logged in the order they arrive, so a test can compare the whole sequence at once.
    std::vector<std::string> log;
    // The returned bits name the events this component takes, one for each override below. A new
    // override needs its bit here too.
    unsigned HandledPointerEvents() const override {
        return kPointerDown | kPointerUp | kPointerClick | kDrag;
    }
    void OnPointerDown(const PointerEventData&) override { log.push_back("down"); }
    void OnPointerUp(const PointerEventData&) override { log.push_back("up"); }
    void OnPointerClick(const PointerEventData&) override { log.push_back("click"); }
    void OnDrag(const PointerEventData& d) override {
        // The horizontal step is cut to a whole number, which keeps the logged text exact for
        // whole-unit moves.
        log.push_back("drag " + std::to_string(int(d.delta.x)));
    }
};

class UiEventsTest : public enginetest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas("Canvas");
    }

    // Builds a button on a panel, whose image is what a press can hit. The listener keeps the raw
    // clicks pointer, so the counter must outlive every click the button can still receive.
    Button* AddButton(const std::string& name, GameObject* parent, const Place& p, int* clicks) {
        GameObject* g = Panel(name, parent, p);
        auto* b = g->AddComponent<Button>();
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }

    GameObject* canvas = nullptr;
};

}  // namespace

// The canvases have orders 10, 5 and 10 above the fixture's own, and their panels overlap on
// purpose. At (260, 260) four of them cover the point: Back, Child, HudBox and Dim, and Dim wins
// with order 10. At (335, 335) Dim and LateBox share that order, so the later canvas wins.
TEST_F(UiEventsTest, APressLandsOnTheTopmostTargetAcrossCanvases) {
    GameObject* back = Panel("Back", canvas, At(0, 0, 600, 600));
    GameObject* child = Panel("Child", back, At(100, 100, 200, 200));
    GameObject* popups = MakeCanvas("Popups", 10);
    GameObject* dim = Panel("Dim", popups, At(250, 250, 100, 100));
    GameObject* label = Widget("Label", popups, At(400, 400, 100, 100));
    label->AddComponent<Text>()->text = "not a target";
    // Sorted before the popups although it comes later in the hierarchy.
    GameObject* hud = MakeCanvas("Hud", 5);
    GameObject* hudBox = Panel("HudBox", hud, At(200, 200, 100, 100));
    GameObject* sameOrder = MakeCanvas("Late", 10);
    GameObject* late = Panel("LateBox", sameOrder, At(330, 330, 10, 10));

    struct Case {
        const char* story;
        Vector2 at;
        GameObject* want;
    };
    const Case cases[] = {
        {"only the back panel", {50, 50}, back},
        {"a child over its parent", {150, 150}, child},
        {"a higher sorting order over a lower one", {220, 220}, hudBox},
        {"the highest order over everything", {260, 260}, dim},
        {"the same order: later in the hierarchy", {335, 335}, late},
        {"a text is no target: the panel below it", {450, 450}, back},
        {"nothing there", {900, 900}, nullptr},
    };
    for (const Case& c : cases) {
        // All three queries must agree, since game code, the event system and the test driver each
        // ask in their own way.
        EXPECT_EQ(EventSystem::RaycastTop(c.at), c.want) << c.story;
        EXPECT_EQ(EventSystem::IsPointerOverUI(c.at), c.want != nullptr) << c.story;
        EXPECT_EQ(PointerHitTest(c.at), c.want) << c.story << " (the driver's hit test)";
    }

    // Switched off, see-through or cut away, a widget lets the press fall through.
    dim->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(EventSystem::RaycastTop({260, 260}), hudBox);
    hud->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(EventSystem::RaycastTop({260, 260}), child);
    child->SetActive(false);
    EXPECT_EQ(EventSystem::RaycastTop({260, 260}), back);
    // Overhang runs from x = 550 to 750 while its parent ends at 600. A child can be hit outside
    // its parent until a mask is added there, and then only up to 600.
    GameObject* overhang = Panel("Overhang", back, At(550, 0, 200, 100));
    EXPECT_EQ(EventSystem::RaycastTop({650, 50}), overhang);
    back->AddComponent<Mask>();
    EXPECT_EQ(EventSystem::RaycastTop({650, 50}), nullptr) << "clipped by the mask";
    EXPECT_EQ(EventSystem::RaycastTop({560, 50}), overhang) << "inside the mask";
    popups->GetComponent<Canvas>()->set_enabled(false);
    sameOrder->SetActive(false);
    EXPECT_EQ(EventSystem::RaycastTop({335, 335}), back);
}

TEST_F(UiEventsTest, PressAndReleaseOnAButtonClicksItOnce) {
    int clicks = 0;
    AddButton("Ok", canvas, At(100, 100, 200, 100), &clicks);
    Press({150, 150});
    EXPECT_EQ(clicks, 0) << "a press alone does not click";
    // A small slide that stays on the button must not cancel the click.
    Move({160, 150});
    Release({160, 150});
    EXPECT_EQ(clicks, 1);
    // Idle frames after the release must not repeat the click.
    Frames(5);
    EXPECT_EQ(clicks, 1);
    Tap({150, 150});
    EXPECT_EQ(clicks, 2);
}

// The icon covers (110, 110) to (160, 160) on the canvas and takes the hit, but nothing on it
// handles clicks. The click therefore goes up the hierarchy to the button that holds the icon.
TEST_F(UiEventsTest, APressOnALabelClicksTheButtonBelowIt) {
    int clicks = 0;
    Button* ok = AddButton("Ok", canvas, At(100, 100, 200, 100), &clicks);
    GameObject* icon = Panel("Icon", ok->gameObject(), At(10, 10, 50, 50));
    Tap({120, 120});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(PointerHitTest({120, 120}), icon) << "the press lands on the icon itself";
}

TEST_F(UiEventsTest, PressOnOneButtonAndReleaseOnAnotherClicksNeither) {
    int a = 0, b = 0;
    AddButton("A", canvas, At(0, 0, 100, 100), &a);
    AddButton("B", canvas, At(200, 0, 100, 100), &b);
    Press({50, 50});
    Move({250, 50});
    Release({250, 50});
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    // Sliding off and back on before lifting still clicks.
    Press({50, 50});
    Move({150, 50});
    Release({60, 50});
    EXPECT_EQ(a, 1);
}

TEST_F(UiEventsTest, AButtonThatIsNotInteractableNeverClicks) {
    struct Case {
        const char* story;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        void (*disable)(Button*);
    };
    const Case cases[] = {
        {"interactable off", [](Button* b) { b->interactable = false; }},
        {"a canvas group above forbids it",
         [](Button* b) {
             // The button's parent is the holder, so the group is added one level above and must
             // reach the button through the hierarchy.
             b->transform()->parent()->gameObject()->AddComponent<CanvasGroup>()->interactable =
                 false;
         }},
        {"the button component disabled", [](Button* b) { b->set_enabled(false); }},
    };
    for (const Case& c : cases) {
        GameObject* holder = Widget("Holder", canvas, Stretch());
        int clicks = 0, behind = 0;
        AddButton("Behind", holder, At(0, 0, 300, 300), &behind);
        Button* b = AddButton("Ok", holder, At(100, 100, 100, 100), &clicks);
        c.disable(b);
        Tap({150, 150});
        EXPECT_EQ(clicks, 0) << c.story;
        // Behind is a sibling that also covers the tapped point. A button that refuses clicks
        // still blocks the press, so nothing below it reacts by accident.
        EXPECT_EQ(behind, 0) << c.story << ": the press still lands on the button";
        // The holder goes before this pass ends, because its buttons' listeners point at counters
        // that live only inside the loop body.
        Destroy(holder);
        Frames(1);
    }
}

// The state colour goes into the image's tint and leaves its color alone, so a button can change
// state without losing the colour it was given.
TEST_F(UiEventsTest, AButtonTintsItsImageWhilePressedAndWhenDisabled) {
    int clicks = 0;
    Button* b = AddButton("Ok", canvas, At(0, 0, 100, 100), &clicks);
    Image* image = b->GetComponent<Image>();
    // A frame has to pass before the tint reflects the button's state, here and after interactable
    // is switched off below.
    Frames(1);
    EXPECT_EQ(image->tint, b->normalColor);
    Press({50, 50});
    EXPECT_EQ(image->tint, b->pressedColor);
    EXPECT_EQ(image->color, Color::white()) << "the image's own colour is left alone";
    Release({50, 50});
    EXPECT_EQ(image->tint, b->normalColor);
    b->interactable = false;
    Frames(1);
    EXPECT_EQ(image->tint, b->disabledColor);

    b->interactable = true;
    // With this transition the press shows as a scale of 0.95 and must return to exactly 1 on
    // release.
    b->transition = Selectable::Transition::Scale;
    Press({50, 50});
    EXPECT_FLOAT_EQ(b->transform()->localScale.x, 0.95f);
    Release({50, 50});
    EXPECT_FLOAT_EQ(b->transform()->localScale.x, 1.0f);
    // Only the two press and release pairs count, one for each transition.
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiEventsTest, ClickListenersCanBeRemoved) {
    int clicks = 0, other = 0;
    Button* b = AddButton("Ok", canvas, At(0, 0, 100, 100), &clicks);
    // AddListener returns an id that removes just this listener. The first tap reaches both, the
    // second only the counter from AddButton, and the third neither, which gives 2 and 1.
    const int id = b->onClick.AddListener([&] { ++other; });
    Tap({50, 50});
    b->onClick.RemoveListener(id);
    Tap({50, 50});
    b->onClick.RemoveAllListeners();
    Tap({50, 50});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(other, 1);
}

TEST_F(UiEventsTest, TheBoardIgnoresPressesOnTheInterface) {
    // Anchored to the whole top edge with its pivot there, the bar hangs down 200 units: y = 1850
    // falls inside it and y = 900 well below.
    Panel("TopBar", canvas, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}});
    struct Case {
        Vector2 at;
        bool overUi;
    };
    for (const Case& c : {Case{{540, 1850}, true}, Case{{540, 900}, false}}) {
        Input::SetPointer(c.at, true);
        Frames(1);
        // The raw input reports the press in both cases, so the interface does not swallow it. A
        // board has to ask IsPointerOverUI itself before acting on a press.
        EXPECT_TRUE(Input::GetMouseButtonDown(0));
        EXPECT_EQ(EventSystem::IsPointerOverUI(), c.overUi) << c.at.y;
        // Lifting the finger lets the next case begin with a fresh press, without which
        // GetMouseButtonDown would not be true again.
        Release(c.at);
    }
}

TEST_F(UiEventsTest, AGameComponentTakesItsPointerEvents) {
    GameObject* area = Panel("SwipeArea", canvas, At(0, 0, 500, 500));
    Pad* pad = area->AddComponent<Pad>();
    Press({100, 100});
    Move({105, 100});
    Move({145, 100});
    Release({145, 100});
    // The first move stays within the drag threshold; the drag is its own, so it still clicks.
    const std::vector<std::string> want = {"down", "drag 40", "up", "click"};
    EXPECT_EQ(pad->log, want);
}

TEST_F(UiEventsTest, AToggleFlipsOnEachClick) {
    GameObject* g = Panel("Sound", canvas, At(0, 0, 100, 100));
    GameObject* check = Panel("Check", g, At(10, 10, 20, 20));
    auto* toggle = g->AddComponent<Toggle>();
    toggle->set_graphic(check->GetComponent<Image>());
    std::vector<bool> heard;
    toggle->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
    Tap({50, 50});
    Tap({50, 50});
    // The toggle starts switched on, so the first tap reports false and the second true.
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    // The second argument silences the listeners: the check mark is hidden, yet the number of
    // values heard stays at two.
    toggle->SetIsOn(false, false);
    EXPECT_FALSE(check->GetComponent<Image>()->enabled());
    EXPECT_EQ(heard.size(), 2u);
}

namespace {

// A vertical list: a 400 x 1000 viewport at the bottom-left with a 2000 high content.
class ScrollTest : public UiEventsTest {
protected:
    void SetUp() override {
        UiEventsTest::SetUp();
        GameObject* view = Panel("Scroll View", canvas, At(0, 0, 400, 1000));
        view->AddComponent<Mask>();
        // The content hangs from the view's top edge by its own top edge, so a position of y = 0
        // shows the start of the list. It grows as the list moves up, to 2000 - 1000 = 1000 at the
        // end.
        GameObject* content =
            Widget("Content", view, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 2000}});
        scroll = view->AddComponent<ScrollRect>();
        scroll->set_content(RectOf(content));
        scroll->horizontal = false;
        // Without inertia the content stops when the finger lifts, which keeps positions exact;
        // the fling test turns it on again.
        scroll->inertia = false;
    }
    float Y() const { return scroll->content()->anchoredPosition.y; }
    // Moves in equal steps and ends exactly at the target. It leaves the finger down so that a
    // test can look at the list in mid-drag, so each call needs a Release after it.
    void Drag(Vector2 from, Vector2 to, int steps = 4) {
        Press(from);
        for (int i = 1; i <= steps; ++i) Move(from + (to - from) * (float(i) / steps));
    }
    ScrollRect* scroll = nullptr;
};

}  // namespace

TEST_F(ScrollTest, ADragMovesTheContentWithTheFinger) {
    Drag({200, 300}, {200, 700});
    EXPECT_NEAR(Y(), 400, 0.01);
    Release({200, 700});
    Frames(30);
    EXPECT_NEAR(Y(), 400, 0.01) << "within its ends it stays where it was left";
    // The normalized position counts from the bottom, so 1 is the top of the list: 1 - 400 / 1000
    // = 0.6.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.6f, 1e-4);
    scroll->set_verticalNormalizedPosition(0);
    EXPECT_NEAR(Y(), 1000, 0.01) << "the bottom end";
}

// The list is already at its top, so dragging down by 400 pulls it past the end. An elastic list
// gives way by less than that and returns once released.
TEST_F(ScrollTest, PulledPastItsEndTheContentResistsAndSpringsBack) {
    Drag({200, 700}, {200, 300});
    EXPECT_LT(Y(), 0);
    EXPECT_GT(Y(), -400) << "less than the finger";
    Release({200, 300});
    Frames(60);
    EXPECT_NEAR(Y(), 0, 0.5) << "back at the top after a second";

    scroll->movementType = ScrollRect::MovementType::Clamped;
    Drag({200, 700}, {200, 300});
    EXPECT_NEAR(Y(), 0, 0.01) << "clamped: never past the end";
    Release({200, 300});
    // This pull of 1400 is longer than the 1000 units there are to scroll, and it ends above the
    // viewport. The drag goes on outside the view, and the position stops at 1000.
    Drag({200, 100}, {200, 1500});
    Release({200, 1500});
    EXPECT_NEAR(Y(), 1000, 0.01);
}

TEST_F(ScrollTest, AFlungListGlidesAndSlowsDown) {
    scroll->inertia = true;
    // The drag covers 300 of the 1000 units, which leaves room to glide without meeting the end.
    Drag({200, 100}, {200, 400}, 3);
    Release({200, 400});
    const float atRelease = Y();
    Frames(1);
    const float first = Y() - atRelease;
    Frames(1);
    // Taking off the first frame's step leaves the second frame's alone, so the two can be
    // compared to show the slowing.
    const float second = Y() - atRelease - first;
    EXPECT_GT(first, 0);
    EXPECT_LT(second, first);
    EXPECT_GT(scroll->velocity.y, 0);
    scroll->StopMovement();
    const float stopped = Y();
    Frames(5);
    EXPECT_NEAR(Y(), stopped, 0.01);
}

TEST_F(ScrollTest, DraggingOverAButtonScrollsInsteadOfClicking) {
    int clicks = 0;
    // The entry covers y = 700 to 900 at first. After the list moves up by 100 it covers 800 to
    // 1000, so the finger at 950 is still on it when it lifts. The click is dropped because the
    // scroll view took over the drag, not because the finger left the button.
    AddButton("Entry", scroll->content()->gameObject(),
              {{0, 1}, {0, 1}, {0, 1}, {0, -100}, {400, 200}}, &clicks);
    Drag({200, 850}, {200, 950});
    Release({200, 950});
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(Y(), 100, 0.01);
    Tap({200, 900});
    EXPECT_EQ(clicks, 1) << "a tap still clicks it";
}

TEST_F(ScrollTest, ListenersHearTheNewPositionAndTheBarFollows) {
    GameObject* bar =
        Panel("Scrollbar", scroll->gameObject(), {{1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {20, 0}});
    GameObject* handle = Panel("Handle", bar, Stretch());
    auto* scrollbar = bar->AddComponent<Scrollbar>();
    // In this direction a value of 1 is the top, which matches the scroll view's normalized
    // position.
    scrollbar->direction = Scrollbar::Direction::BottomToTop;
    scrollbar->set_handleRect(RectOf(handle));
    scroll->set_verticalScrollbar(scrollbar);
    std::vector<Vector2> heard;
    scroll->onValueChanged.AddListener([&](Vector2 p) { heard.push_back(p); });
    Frames(1);
    EXPECT_NEAR(scrollbar->size(), 0.5f, 1e-4) << "half the list is in view";
    EXPECT_NEAR(scrollbar->value(), 1, 1e-4) << "at the top";
    // The drag keeps to x = 100, clear of the bar, which covers the last 20 units of the 400 wide
    // view. Moving 500 of 1000 units brings the position to 0.5.
    Drag({100, 300}, {100, 800});
    Release({100, 800});
    ASSERT_FALSE(heard.empty());
    EXPECT_NEAR(heard.back().y, 0.5f, 1e-4);
    EXPECT_NEAR(scrollbar->value(), 0.5f, 1e-4);
    // The handle's lower edge is the value times the free part of the track: 0.5 * (1 - 0.5) =
    // 0.25.
    EXPECT_NEAR(RectOf(handle)->anchorMin.y, 0.25f, 1e-4);

    // Setting the bar scrolls the list.
    scrollbar->set_value(0);
    EXPECT_NEAR(Y(), 1000, 0.01);
}
