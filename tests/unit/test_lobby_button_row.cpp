// The lobby's button bar: a row that lines up the buttons shown, at their own sizes, and
// closes up when one of them is hidden.
#include "UiTest.h"
#include "engine/ui/HorizontalLayoutGroup.h"

using namespace engine;

namespace {

class ButtonRowTest : public enginetest::UiTest {};

}  // namespace

TEST_F(ButtonRowTest, ShownButtonsLineUpByTheAlignmentAndHiddenOnesLeaveNoGap) {
    struct Case {
        const char* story;
        TextAnchor alignment;
        bool hideMiddle;
        std::vector<float> lefts;  // screen x of each shown button
        float bottom;              // screen y of the 100-high one
    };
    // A 1000 x 300 row at the bottom-left, padded 20 left, 40 right, 10 top, 30 bottom; buttons
    // 100, 200 and 100 wide (the middle one 200 high), 50 apart.
    const Case cases[] = {
        {"centred", TextAnchor::MiddleCenter, false, {240, 390, 640}, 110},
        {"centred, the middle one hidden", TextAnchor::MiddleCenter, true, {365, 515}, 110},
        {"from the left", TextAnchor::UpperLeft, false, {20, 170, 420}, 190},
        {"to the right", TextAnchor::LowerRight, false, {460, 610, 860}, 30},
    };
    for (const Case& c : cases) {
        GameObject* canvas = MakeCanvas("Canvas");
        GameObject* row = Widget("Row", canvas, enginetest::At(0, 0, 1000, 300));
        auto* group = row->AddComponent<HorizontalLayoutGroup>();
        group->padding = {20, 40, 10, 30};
        group->spacing = 50;
        group->childAlignment = c.alignment;
        const Vector2 sizes[] = {{100, 100}, {200, 200}, {100, 100}};
        std::vector<GameObject*> buttons;
        for (int i = 0; i < 3; ++i)
            buttons.push_back(
                Widget("Button" + std::to_string(i), row, {{}, {}, {}, {}, sizes[i]}));
        if (c.hideMiddle) buttons[1]->SetActive(false);
        Frames(1);

        std::vector<float> lefts;
        for (GameObject* b : buttons)
            if (b->activeSelf()) lefts.push_back(RectOf(b)->GetScreenRect().x);
        ASSERT_EQ(lefts.size(), c.lefts.size()) << c.story;
        for (size_t i = 0; i < lefts.size(); ++i)
            EXPECT_NEAR(lefts[i], c.lefts[i], 0.01) << c.story;
        EXPECT_NEAR(RectOf(buttons[0])->GetScreenRect().y, c.bottom, 0.01) << c.story;
        EXPECT_NEAR(RectOf(buttons[0])->GetScreenRect().width, 100, 0.01) << c.story << ": kept";
        Destroy(canvas);
        Frames(1);
    }
}
