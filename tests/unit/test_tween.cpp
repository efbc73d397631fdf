// Tweens: curve shapes, end values of every kind, when in the frame they advance and complete,
// delays, speeds, loops, cancelling, and targets that go away mid-tween.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// Durations in the tests are chosen as whole numbers of frames: 0.05 s is 3 frames and 0.1 s is 6.
constexpr float kFrame = 1.0f / 60;

class TweenTest : public ::testing::Test {
protected:
    // The world and its tweens are shared by the whole process, so a tween left over from one test
    // would go on advancing in the next.
    void SetUp() override { World::Reset(); }
    // Many callbacks capture local variables of the test by reference. The reset drops those
    // tweens before a later frame could call into variables that are gone.
    void TearDown() override { World::Reset(); }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Frame(kFrame);
    }
    // With rect set, the object gets a RectTransform, which MoveAnchored needs.
    static GameObject* Object(const char* name = "Tile", bool rect = false) {
        return GameObject::Create(name, nullptr, rect);
    }
};

// A quaternion and its negative stand for the same turn, so comparing components could fail for
// equal rotations. The angle between them doesn't have that problem.
float Degrees(Quaternion a, Quaternion b) { return Quaternion::Angle(a, b); }

// Curves.

const Ease kAllEases[] = {Ease::Linear,    Ease::InSine,     Ease::OutSine,   Ease::InOutSine,
                          Ease::InQuad,    Ease::OutQuad,    Ease::InOutQuad, Ease::InCubic,
                          Ease::OutCubic,  Ease::InOutCubic, Ease::InBack,    Ease::OutBack,
                          Ease::InOutBack, Ease::InBounce,   Ease::OutBounce, Ease::InOutBounce};

TEST(TweenEase, CurvesAtKnownPoints) {
    // This is sin 45°, the value of OutSine half way. InOutSine at 0.25 is (1 - cos 45°) / 2,
    // hence (1 - r) / 2 in the table.
    const float r = std::sqrt(2.0f) / 2;
    // The bounce points fall on different arcs. At 0.2 the first arc gives 7.5625 * 0.04 = 0.3025,
    // and 1 / 2.75 is the seam where it reaches 1. The points 0.5 and 0.9 lie on later arcs.
    // InBounce at 0.5 is 1 - 0.765625 = 0.234375.
    struct Case {
        Ease ease;
        float t;
        float expected;
    } cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::Linear, 0.8f, 0.8f},
        {Ease::OutSine, 0.5f, r},
        {Ease::InSine, 0.5f, 1 - r},
        {Ease::InOutSine, 0.25f, (1 - r) / 2},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBounce, 0.2f, 0.3025f},
        {Ease::OutBounce, 1 / 2.75f, 1.0f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.9f, 0.988125f},
        {Ease::InBounce, 0.5f, 0.234375f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(c.ease) << " t " << c.t);
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(TweenEase, EveryCurveStartsAtZeroAndLandsExactlyOnOne) {
    for (Ease e : kAllEases) {
        SCOPED_TRACE(static_cast<int>(e));
        // Exact comparison is intended at both ends: a curve that ends a rounding error away from
        // 1 would leave objects slightly off their target.
        EXPECT_EQ(Evaluate(e, 0), 0.0f);
        EXPECT_EQ(Evaluate(e, 1), 1.0f);
        // Input outside 0 to 1 is clamped, also for the back curves, whose formulas would run past
        // the end values there.
        EXPECT_EQ(Evaluate(e, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(e, 1.5f), 1.0f);
        // NaN compares false with every number, so a test such as t <= 0 wouldn't catch it. It has
        // to come out as 0 and not spread into positions.
        EXPECT_EQ(Evaluate(e, std::nanf("")), 0.0f);
    }
}

TEST(TweenEase, InCurvesMirrorOutCurvesAndInOutCurvesAreSymmetric) {
    // The in-out back curve overshoots more than the in curve, so its first half is its own.
    struct Family {
        Ease in, out, inOut;
        // True where the in-out curve up to the middle is the in curve at half size.
        bool firstHalfIsIn;
    } families[] = {{Ease::InSine, Ease::OutSine, Ease::InOutSine, true},
                    {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, true},
                    {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, true},
                    {Ease::InBack, Ease::OutBack, Ease::InOutBack, false},
                    {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, true}};
    for (const Family& f : families)
        for (float t = 0.05f; t < 1; t += 0.1f) {
            SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(f.in) << " t " << t);
            // For the quad family at 0.5: InQuad is 0.25 and 1 - OutQuad is 1 - 0.75, the same.
            EXPECT_NEAR(Evaluate(f.in, t), 1 - Evaluate(f.out, 1 - t), 1e-5f);
            EXPECT_NEAR(Evaluate(f.inOut, t), 1 - Evaluate(f.inOut, 1 - t), 1e-5f);
            if (f.firstHalfIsIn) {
                // For the quad family with t = 0.5: InOutQuad at 0.25 is 0.125, half of InQuad at
                // 0.5, which is 0.25.
                EXPECT_NEAR(Evaluate(f.inOut, t / 2), Evaluate(f.in, t) / 2, 1e-5f);
            }
        }
}

TEST(TweenEase, OutBackOvershootsBeforeSettling) {
    float peak = 0;
    // The peak is about 1.1, near t = 0.58, so steps of 0.01 come close enough for the narrow
    // bounds below.
    for (float t = 0; t <= 1; t += 0.01f) peak = std::max(peak, Evaluate(Ease::OutBack, t));
    EXPECT_GT(peak, 1.09f);
    EXPECT_LT(peak, 1.11f);
    // Near the end the curve is still above 1, about 1.004, so it settles from above and doesn't
    // dip below first.
    EXPECT_GT(Evaluate(Ease::OutBack, 0.95f), 1.0f);
}

TEST(TweenEase, DefaultIsEaseOutQuad) { EXPECT_EQ(Ease::Default, Ease::OutQuad); }

// End values.

TEST_F(TweenTest, EveryKindLandsOnItsEndValue) {
    // The start function sets up one kind of tween, and check reads the result after its last
    // frame.
    struct Case {
        const char* name;
        bool rect;
        std::function<void(GameObject*)> start;
        std::function<void(GameObject*)> check;
    };
    // The value tweens change no object. Their callbacks store what they get here, outside the
    // loop, so that check can read it afterwards.
    float f = 0;
    Vector2 v2;
    Vector3 v3;
    Color c;
    const Case cases[] = {
        {"Move", false,
         [](GameObject* g) {
             Tween::Move(g, {3.3f, -1.7f, 0.1f}, 0.1f);
         },
         [](GameObject* g) { EXPECT_EQ(g->transform()->position(), Vector3(3.3f, -1.7f, 0.1f)); }},
        {"MoveLocal", false,
         [](GameObject* g) {
             Tween::MoveLocal(g, {0.3f, 0.7f, 2}, 0.1f);
         },
         [](GameObject* g) { EXPECT_EQ(g->transform()->localPosition, Vector3(0.3f, 0.7f, 2)); }},
        {"MoveAnchored", true,
         [](GameObject* g) {
             Tween::MoveAnchored(g, {-120.5f, 33.3f}, 0.1f);
         },
         [](GameObject* g) {
             // The cast holds because this case sets rect, which gives the object a RectTransform.
             auto* rt = static_cast<RectTransform*>(g->transform());
             EXPECT_EQ(rt->anchoredPosition, Vector2(-120.5f, 33.3f));
         }},
        {"Scale", false,
         [](GameObject* g) {
             Tween::Scale(g, {1.2f, 1.2f, 1.2f}, 0.1f);
         },
         [](GameObject* g) { EXPECT_EQ(g->transform()->localScale, Vector3(1.2f, 1.2f, 1.2f)); }},
        {"Rotate", false,
         [](GameObject* g) {
             Tween::Rotate(g, {0, 90, 0}, 0.1f);
         },
         [](GameObject* g) {
             // Rotations pass through trigonometric functions, so they are compared with a small
             // tolerance, unlike the positions and values, which must match exactly.
             EXPECT_LT(Degrees(g->transform()->localRotation, Quaternion::Euler(0, 90, 0)), 0.01f);
         }},
        {"RotateAdd", false,
         [](GameObject* g) {
             // The object starts unrotated, so adding 270 degrees has to end at the orientation of
             // 270 degrees.
             Tween::RotateAdd(g, {0, 0, 270}, 0.1f);
         },
         [](GameObject* g) {
             EXPECT_LT(Degrees(g->transform()->localRotation, Quaternion::Euler(0, 0, 270)), 0.01f);
         }},
        {"Value float", false,
         [&](GameObject* g) {
             Tween::Value(g, 0.1f, 0.3f, 0.1f).OnUpdate([&](float x) { f = x; });
         },
         [&](GameObject*) { EXPECT_EQ(f, 0.3f); }},
        {"Value Vector2", false,
         [&](GameObject* g) {
             Tween::Value(g, Vector2(0.1f, 5), Vector2(0.7f, -5), 0.1f).OnUpdate([&](Vector2 x) {
                 v2 = x;
             });
         },
         [&](GameObject*) { EXPECT_EQ(v2, Vector2(0.7f, -5)); }},
        {"Value Vector3", false,
         [&](GameObject* g) {
             Tween::Value(g, Vector3(0.1f, 0.2f, 0.3f), Vector3(0.9f, 0.7f, 0.3f), 0.1f)
                 .OnUpdate([&](Vector3 x) { v3 = x; });
         },
         [&](GameObject*) { EXPECT_EQ(v3, Vector3(0.9f, 0.7f, 0.3f)); }},
        {"Color", false,
         [&](GameObject* g) {
             Tween::Color(g, Color(0.1f, 0.2f, 0.3f, 0), Color(0.9f, 0.7f, 0.3f, 1), 0.1f)
                 .OnUpdate([&](Color x) { c = x; });
         },
         [&](GameObject*) { EXPECT_EQ(c, Color(0.9f, 0.7f, 0.3f, 1)); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Drops the object and tweens of the case before, so that Count below speaks for this case
        // alone.
        World::Reset();
        GameObject* g = Object("Tile", k.rect);
        // Fractions that binary floats can't hold exactly. Adding a rounded difference to such a
        // start could miss the end by a last digit, which the exact comparisons would show.
        g->transform()->localPosition = {0.1f, 0.2f, 0.3f};
        k.start(g);
        Frames(6);
        k.check(g);
        // A finished tween is removed in the frame in which it completes, not one later.
        EXPECT_EQ(Tween::Count(), 0u);
    }
}

TEST_F(TweenTest, MoveWorksInWorldSpaceUnderAParent) {
    GameObject* board = Object("Board");
    board->transform()->localPosition = {10, 0, 0};
    board->transform()->localScale = {2, 2, 2};
    GameObject* tile = GameObject::Create("Tile", board->transform());
    Tween::Move(tile, {12, 4, 0}, 0.1f);
    Frames(6);
    Vector3 p = tile->transform()->position();
    EXPECT_NEAR(p.x, 12, 1e-4f);
    EXPECT_NEAR(p.y, 4, 1e-4f);
    // The target is given in world space and stored locally: (12 - 10) / 2 = 1 for x and 4 / 2 = 2
    // for y. The parent's position and scale both count.
    EXPECT_NEAR(tile->transform()->localPosition.x, 1, 1e-4f);
    EXPECT_NEAR(tile->transform()->localPosition.y, 2, 1e-4f);
}

TEST_F(TweenTest, RotateSlerpsTheShortWayAndRotateAddComposesWithOtherTurns) {
    GameObject* a = Object("A");
    Tween::Rotate(a, {0, 90, 0}, 0.1f).SetEase(Ease::Linear);
    GameObject* b = Object("B");
    Tween::RotateAdd(b, {0, 90, 0}, 0.1f).SetEase(Ease::Linear);
    Frames(3);
    // Three of six linear frames make half of the 90 degrees.
    EXPECT_LT(Degrees(a->transform()->localRotation, Quaternion::Euler(0, 45, 0)), 0.05f);
    EXPECT_LT(Degrees(b->transform()->localRotation, Quaternion::Euler(0, 45, 0)), 0.05f);
    // Someone else turns b by 30 degrees meanwhile: the tween keeps that turn.
    b->transform()->localRotation = Quaternion::Euler(0, 30, 0) * b->transform()->localRotation;
    Frames(3);
    // The tween had turned 45 degrees, the other code added 30 and the second half adds 45 more,
    // which makes 120. A tween that wrote absolute rotations would end at 90 and lose the foreign
    // turn.
    EXPECT_LT(Degrees(b->transform()->localRotation, Quaternion::Euler(0, 120, 0)), 0.05f);
}

// Frame rule and ordering.

TEST_F(TweenTest, ATenthOfASecondTakesExactlySixFrames) {
    GameObject* g = Object();
    bool done = false;
    // Six units in six linear frames make one unit per frame, so the position equals the frame
    // number.
    Tween::MoveLocal(g, {6, 0, 0}, 0.1f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
    for (int frame = 1; frame <= 5; ++frame) {
        Frames(1);
        SCOPED_TRACE(frame);
        EXPECT_NEAR(g->transform()->localPosition.x, static_cast<float>(frame), 1e-4f);
        EXPECT_FALSE(done);
    }
    Frames(1);
    // Six steps of 1 / 60 in float need not add up to exactly 0.1. The tween must still finish in
    // the sixth frame and not need a seventh.
    EXPECT_TRUE(done);
    EXPECT_EQ(g->transform()->localPosition.x, 6.0f);
    EXPECT_FALSE(Tween::IsTweening(g));
}

// Starts a linear tween from its first update, as a board does when a move is made.
class StartsTweenInUpdate : public Component {
public:
    void Update() override {
        // Zero means that no tween was started yet. This works because the first frame after a
        // reset has the number 1.
        if (startedAt_ != 0) return;
        startedAt_ = Time::frameCount;
        // The lambda holds a raw pointer to this component. The tween's target is the component's
        // own object, and destroying a target ends its tweens, so the call can't come after the
        // object is gone.
        Tween::MoveLocal(gameObject(), {6, 0, 0}, 0.1f).SetEase(Ease::Linear).OnComplete([this] {
            doneAt_ = Time::frameCount;
        });
    }
    int64_t startedAt_ = 0;
    int64_t doneAt_ = 0;
};

TEST_F(TweenTest, ATweenStartedInAFrameFirstAdvancesInTheNext) {
    GameObject* g = Object();
    auto* starter = g->AddComponent<StartsTweenInUpdate>();
    Frames(1);
    ASSERT_EQ(starter->startedAt_, 1);
    // The tween was started in Update of this frame, so it hasn't moved anything yet. Its first
    // step comes in frame 2.
    EXPECT_EQ(g->transform()->localPosition.x, 0.0f);
    EXPECT_TRUE(Tween::IsTweening(g));
    Frames(1);
    EXPECT_NEAR(g->transform()->localPosition.x, 1, 1e-4f);
    Frames(5);
    // Started in frame 1 and advanced in frames 2 to 7, which are six steps.
    EXPECT_EQ(starter->doneAt_, 7);
    EXPECT_EQ(g->transform()->localPosition.x, 6.0f);
}

TEST_F(TweenTest, UpdatesComeBeforeCompletionWhichSeesTheFinalValue) {
    GameObject* g = Object();
    std::vector<std::string> log;
    Tween::Scale(g, {2, 2, 2}, 0.05f)
        .OnUpdate([&](Vector3 s) { log.push_back("update " + std::to_string(s.x)); })
        .OnComplete(
            [&] { log.push_back("complete " + std::to_string(g->transform()->localScale.x)); });
    Tween::Value(g, 0.0f, 1.0f, 0.05f).OnComplete([&] { log.push_back("second complete"); });
    // The tweens take three frames. The two extra ones would add entries to the log if an update
    // or completion came again.
    Frames(5);
    // Three updates, the completion of the first tween and that of the second. Tweens finish in
    // the order in which they were started.
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[2], "update 2.000000");
    // The scale is already written when OnComplete runs, so a completion may read the object
    // instead of working out the end value itself.
    EXPECT_EQ(log[3], "complete 2.000000");
    EXPECT_EQ(log[4], "second complete");
}

TEST_F(TweenTest, ZeroTimeLandsAtTheFirstAdvanceAndCompletes) {
    GameObject* g = Object();
    int completions = 0;
    Tween::Scale(g, {0, 0, 0}, 0).OnComplete([&] { ++completions; });
    // Even with no time to run, the starter itself doesn't touch the object. The change waits for
    // the next frame.
    EXPECT_EQ(g->transform()->localScale, Vector3::one());
    Frames(1);
    EXPECT_EQ(g->transform()->localScale, Vector3::zero());
    EXPECT_EQ(completions, 1);
    // Further frames show that the completion isn't repeated.
    Frames(2);
    EXPECT_EQ(completions, 1);
}

// Delays and speed.

TEST_F(TweenTest, ADelayWaitsAndTheStartIsReadWhenItEnds) {
    GameObject* g = Object();
    int updates = 0;
    bool done = false;
    Tween::MoveLocal(g, {10, 0, 0}, 0.1f)
        .SetEase(Ease::Linear)
        .SetDelay(0.05f)
        .OnUpdate([&](Vector3) { ++updates; })
        .OnComplete([&] { done = true; });
    // The delay of 0.05 s covers three frames, and OnUpdate isn't called during the first two.
    Frames(2);
    EXPECT_EQ(updates, 0);
    g->transform()->localPosition = {4, 0, 0};  // moved by something else while waiting
    Frames(1);                                  // the delay ends: the tween starts from x = 4
    EXPECT_EQ(updates, 1);
    // In the frame that ends the delay, the tween reports its start value without moving on. The
    // remaining 6 units then take six frames, so x is 7 after three of them and 10 after six.
    EXPECT_NEAR(g->transform()->localPosition.x, 4, 1e-4f);
    Frames(3);
    EXPECT_NEAR(g->transform()->localPosition.x, 7, 1e-4f);
    Frames(2);
    EXPECT_FALSE(done);
    Frames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(g->transform()->localPosition.x, 10.0f);
}

TEST_F(TweenTest, SpeedSetsTheTimeFromTheDistanceAtStart) {
    struct Case {
        const char* name;
        std::function<uint64_t(GameObject*)> start;
        int frames;
    } cases[] = {
        {"100 units/s over 10 units",
         [](GameObject* g) {
             // With a speed set, the time is distance / speed and the 5 seconds passed in don't
             // count: 10 / 100 = 0.1 s, or 6 frames.
             return Tween::MoveLocal(g, {10, 0, 0}, 5).SetSpeed(100);
         },
         6},
        {"100 units/s over 5 units after the object moved during the delay",
         [](GameObject* g) {
             // This tween is started first, so in the third frame it completes and moves the
             // object before the delayed one reads its start. What is left is 5 / 100 = 0.05 s:
             // three frames of delay and three of movement. Reading the start early would make it
             // nine.
             Tween::Value(g, 0.0f, 1.0f, 0.05f).OnComplete([g] {
                 g->transform()->localPosition = {5, 0, 0};
             });
             return Tween::MoveLocal(g, {10, 0, 0}, 5).SetSpeed(100).SetDelay(0.05f);
         },
         6},
        {"900 degrees/s over a quarter turn",
         [](GameObject* g) {
             // The distance of a rotation is its angle in degrees: 90 / 900 = 0.1 s.
             return Tween::RotateAdd(g, {0, 90, 0}, 5).SetSpeed(900);
         },
         6},
        {"2 per second from 0.2 to 1",
         [](GameObject* g) { return Tween::Value(g, 0.2f, 1.0f, 5).SetSpeed(2); }, 24},
        {"zero speed keeps the time",
         [](GameObject* g) { return Tween::Value(g, 0.0f, 1.0f, 0.1f).SetSpeed(0); }, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World::Reset();
        GameObject* g = Object();
        uint64_t id = c.start(g);
        // Checking one frame before the end and again at the end pins the length exactly, neither
        // shorter nor longer.
        Frames(c.frames - 1);
        EXPECT_TRUE(Tween::IsRunning(id));
        Frames(1);
        EXPECT_FALSE(Tween::IsRunning(id));
    }
}

// Loops.

TEST_F(TweenTest, EndlessLoopRestartsEachCycleUntilCancelled) {
    GameObject* g = Object();
    float value = -1;
    int updates = 0;
    bool done = false;
    uint64_t id = Tween::Value(g, 0.0f, 1.0f, 0.1f)
                      .SetEase(Ease::Linear)
                      .SetLoops(-1)
                      .OnUpdate([&](float v) {
                          value = v;
                          ++updates;
                      })
                      .OnComplete([&] { done = true; });
    Frames(9);  // half way through the second cycle
    // Nine frames are one cycle of six and three frames of the next, so the value is back at one
    // half.
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    Frames(600);
    EXPECT_TRUE(Tween::IsRunning(id));
    // The end of a cycle is no completion. With -1 loops OnComplete isn't called, not even after
    // 100 more cycles, nor by Cancel below.
    EXPECT_FALSE(done);
    Tween::Cancel(id);
    int before = updates;
    Frames(10);
    EXPECT_EQ(updates, before);
    EXPECT_FALSE(done);
    EXPECT_EQ(Tween::Count(), 0u);
}

TEST_F(TweenTest, FiniteLoopsAndPingPongEndOnTheRightSide) {
    struct Case {
        int cycles;
        bool pingPong;
        float midSecondCycle;
        float end;
    } cases[] = {{3, false, 0.5f, 1}, {2, true, 0.5f, 0}, {3, true, 0.5f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cycles << " cycles, ping-pong " << c.pingPong);
        World::Reset();
        float value = -1;
        int completions = 0;
        // A value tween needs no object. Without a target it isn't tied to the life of one.
        auto h = Tween::Value(nullptr, 0.0f, 1.0f, 0.1f)
                     .SetEase(Ease::Linear)
                     .SetLoops(c.cycles)
                     .OnUpdate([&](float v) { value = v; })
                     .OnComplete([&] { ++completions; });
        if (c.pingPong) h.SetLoopPingPong();
        Frames(8);
        // Two frames into the second cycle: 2 / 6 on a restart, or 1 - 2 / 6 when a ping-pong is
        // on its way back.
        EXPECT_NEAR(value, c.pingPong ? 1 - 2 / 6.0f : 2 / 6.0f, 1e-4f);
        Frames(1);
        EXPECT_NEAR(value, c.midSecondCycle, 1e-4f);
        // Together with the nine frames so far this makes 6 * cycles - 1, one short of the end.
        // For two cycles that is 2 more frames, 11 in total.
        Frames(6 * c.cycles - 10);
        EXPECT_EQ(completions, 0);
        Frames(1);
        EXPECT_EQ(completions, 1);
        // A ping-pong ends where its last cycle leads: two cycles come back to 0, three end on 1.
        EXPECT_EQ(value, c.end);
    }
}

TEST_F(TweenTest, EndlessSpinKeepsTurning) {
    GameObject* g = Object();
    Tween::RotateAdd(g, {0, 0, 360}, 0.1f).SetEase(Ease::Linear).SetLoops(-1);
    Frames(6 * 5 + 3);
    // A full turn ends at the orientation where it began, so the tween has to step through the
    // angle; blending start and end rotations would show no movement. Three of six frames are 180
    // degrees, and four are 240.
    EXPECT_LT(Degrees(g->transform()->localRotation, Quaternion::Euler(0, 0, 180)), 0.1f);
    Frames(1);
    EXPECT_LT(Degrees(g->transform()->localRotation, Quaternion::Euler(0, 0, 240)), 0.1f);
}

// Stopping.

TEST_F(TweenTest, CancelTargetStopsOnlyThatTargetsTweensWithoutCompletion) {
    GameObject* a = Object("A");
    GameObject* b = Object("B");
    int completions = 0;
    Tween::MoveLocal(a, {5, 0, 0}, 0.1f).OnComplete([&] { ++completions; });
    Tween::Scale(a, {2, 2, 2}, 0.1f).OnComplete([&] { ++completions; });
    Tween::Value(a, 0.0f, 1.0f, 0.1f).OnComplete([&] { ++completions; });
    Tween::MoveLocal(b, {5, 0, 0}, 0.1f).OnComplete([&] { ++completions; });
    Frames(2);
    // Cancelling leaves the object where it is, neither back at the start nor moved on to the end.
    Vector3 stoppedAt = a->transform()->localPosition;
    Tween::Cancel(a);
    EXPECT_FALSE(Tween::IsTweening(a));
    EXPECT_TRUE(Tween::IsTweening(b));
    // All three tweens of a go at once, whatever their kind, and the one on b stays.
    EXPECT_EQ(Tween::Count(), 1u);
    Frames(10);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(a->transform()->localPosition, stoppedAt);
    EXPECT_EQ(b->transform()->localPosition.x, 5.0f);
}

TEST_F(TweenTest, ADestroyedTargetEndsItsTweensSilently) {
    GameObject* g = Object();
    GameObject* other = Object("Other");
    int updates = 0;
    int completions = 0;
    Tween::MoveLocal(g, {5, 0, 0}, 0.1f).OnComplete([&] { ++completions; });
    Tween::Value(g, 0.0f, 1.0f, 0.1f).OnUpdate([&](float) { ++updates; }).OnComplete([&] {
        ++completions;
    });
    Tween::Value(other, 0.0f, 1.0f, 0.1f).OnComplete([&] { ++completions; });
    Frames(2);
    Destroy(g);
    // The tweens are gone as soon as Destroy returns, without waiting for the next frame.
    EXPECT_EQ(Tween::Count(), 1u);
    Frames(10);
    // Two frames ran before the object was destroyed, so there are two updates. The one completion
    // belongs to the other object.
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tween::Count(), 0u);
}

TEST_F(TweenTest, ATargetDestroyedByTheLastUpdateGetsNoCompletion) {
    GameObject* g = Object();
    bool done = false;
    Tween::Value(g, 0.0f, 1.0f, 0.05f)
        .OnUpdate([&](float v) {
            // Comparing a float with == works here because the last update passes the exact end
            // value.
            if (v == 1) Destroy(g);
        })
        .OnComplete([&] { done = true; });
    Frames(5);
    // Whether the target still exists has to be checked again between the last update and the
    // completion, as the update may have destroyed it.
    EXPECT_FALSE(done);
}

TEST_F(TweenTest, AnUpdateCallMayCancelItsOwnTween) {
    GameObject* g = Object();
    int updates = 0;
    bool done = false;
    // Declared ahead of the chain because the lambda captures it by reference. It is assigned
    // before the first callback can run, since a tween doesn't advance until a later frame.
    uint64_t id = 0;
    id = Tween::Value(g, 0.0f, 1.0f, 0.1f)
             .OnUpdate([&](float) {
                 if (++updates == 3) Tween::Cancel(id);
             })
             .OnComplete([&] { done = true; });
    Frames(10);
    // Later frames add no update, so the tween stops with the call that cancelled it.
    EXPECT_EQ(updates, 3);
    EXPECT_FALSE(done);
    EXPECT_FALSE(Tween::IsRunning(id));
}

TEST_F(TweenTest, StartersWithoutAUsableTargetMakeNoTween) {
    GameObject* plain = Object("Plain");
    bool done = false;
    // Without a target the starter returns a handle with id 0. The setters can still be chained on
    // it and have no effect, so callers need no check of their own.
    EXPECT_EQ(Tween::Move(nullptr, {1, 1, 1}, 0.1f).OnComplete([&] { done = true; }).id(), 0u);
    // The object exists but has a plain transform, which has no anchored position to move.
    EXPECT_EQ(Tween::MoveAnchored(plain, {1, 1}, 0.1f).SetEase(Ease::OutBack).id(), 0u);
    EXPECT_EQ(Tween::Count(), 0u);
    Frames(10);
    EXPECT_FALSE(done);
    EXPECT_EQ(plain->transform()->localPosition, Vector3::zero());
}

TEST_F(TweenTest, ResetDropsEveryTweenAndOldIdsStayDead) {
    GameObject* g = Object();
    uint64_t old = Tween::MoveLocal(g, {5, 0, 0}, 0.1f);
    World::Reset();
    EXPECT_EQ(Tween::Count(), 0u);
    GameObject* h = Object();
    uint64_t fresh = Tween::MoveLocal(h, {5, 0, 0}, 0.1f);
    // Ids aren't used again after a reset. If they were, cancelling with an id kept from before
    // would stop a tween it has nothing to do with.
    EXPECT_NE(fresh, old);
    Tween::Cancel(old);
    EXPECT_TRUE(Tween::IsRunning(fresh));
    Frames(6);
    EXPECT_EQ(h->transform()->localPosition.x, 5.0f);
}

TEST_F(TweenTest, IgnoringTimeScaleKeepsATweenRunningWhilePaused) {
    GameObject* g = Object();
    Tween::MoveLocal(g, {5, 0, 0}, 0.1f);
    Tween::Scale(g, {2, 2, 2}, 0.1f).SetIgnoreTimeScale();
    // The time scale is global, so it is set back to 1 below before the second half runs.
    Time::timeScale = 0;
    Frames(6);
    // The tween that follows the time scale is paused, not dropped: it still has its six frames to
    // go and uses them once the scale is 1 again.
    EXPECT_EQ(g->transform()->localPosition.x, 0.0f);
    EXPECT_EQ(g->transform()->localScale, Vector3(2, 2, 2));
    Time::timeScale = 1;
    Frames(6);
    EXPECT_EQ(g->transform()->localPosition.x, 5.0f);
}

// Chaining.

TEST_F(TweenTest, ACompletionCanStartTheNextTweenOnTheSameTarget) {
    GameObject* tile = Object();
    tile->transform()->localScale = Vector3::zero();
    int settled = 0;
    Tween::Scale(tile, {1.2f, 1.2f, 1.2f}, 0.1f).OnComplete([&] {
        // Started from inside the completion of the first tween, so the system has to accept a new
        // tween while it is working through the running ones.
        Tween::Scale(tile, Vector3::one(), 0.1f).OnComplete([&] { ++settled; });
    });
    Frames(6);
    // Exactly 1.2 shows that the second tween didn't advance in the frame that created it.
    EXPECT_EQ(tile->transform()->localScale, Vector3(1.2f, 1.2f, 1.2f));
    EXPECT_TRUE(Tween::IsTweening(tile));
    Frames(1);
    EXPECT_LT(tile->transform()->localScale.x, 1.2f);
    Frames(4);
    // Five of the second tween's six frames have run, counted from the frame after it was started,
    // so it isn't finished yet.
    EXPECT_EQ(settled, 0);
    Frames(1);
    EXPECT_EQ(settled, 1);
    EXPECT_EQ(tile->transform()->localScale, Vector3::one());
    EXPECT_EQ(Tween::Count(), 0u);
}

}  // namespace
