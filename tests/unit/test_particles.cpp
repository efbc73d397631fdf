// Effects the board switches on and forgets: a burst plays when its object comes on and
// switches the object off when its last particle is gone, the same way on every run.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "WorldTest.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

// Steps a particle system through frames of a sixtieth of a second and looks at its living
// particles and at the object that carries it. AddBurst makes a system whose timing is exact, and
// a test then changes fields before the first frame, because that frame emits the burst. Positions
// and Velocities copy values out, so two plays can be compared after the first one's particles are
// gone. The colour and size test runs no frames and asks about a particle made by hand.
class ParticleTest : public enginetest::WorldTest {
protected:
    // A half-second burst of ten sparks that all live exactly 0.5 s.
    static ParticleSystem* AddBurst(
        const char* name, ParticleSystem::StopAction action = ParticleSystem::StopAction::Disable) {
        GameObject* g = GameObject::Create(name);
        auto* ps = g->AddComponent<ParticleSystem>();
        ps->burstCount = 10;
        // Shorter than a spark's life, so it is the death of the last particle that switches the
        // object off, not the end of emission: after 29 frames, 0.48 s, the object is still on.
        ps->duration = 0.2f;
        ps->startLifetime = 0.5f;
        ps->randomness = 0;
        ps->stopAction = action;
        return ps;
    }

    static std::vector<Vector3> Positions(const ParticleSystem& ps) {
        std::vector<Vector3> out;
        for (const auto& p : ps.particles()) out.push_back(p.position);
        return out;
    }
    static std::vector<Vector3> Velocities(const ParticleSystem& ps) {
        std::vector<Vector3> out;
        for (const auto& p : ps.particles()) out.push_back(p.velocity);
        return out;
    }
};

TEST_F(ParticleTest, ABurstSwitchesItsObjectOffWhenItsLastParticleDies) {
    ParticleSystem* ps = AddBurst("merge sparks");
    GameObject* g = ps->gameObject();
    Frames(1);
    EXPECT_EQ(ps->particles().size(), 10u);
    Frames(28);  // 29 frames: still short of half a second
    EXPECT_TRUE(g->activeSelf());
    EXPECT_EQ(ps->particles().size(), 10u);
    Frames(4);
    EXPECT_FALSE(g->activeSelf());
    EXPECT_TRUE(ps->particles().empty());
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, SwitchingTheObjectOnAgainPlaysAgain) {
    ParticleSystem* ps = AddBurst("pooled effect");
    Frames(40);
    // The object has to be off here, or SetActive(true) would change nothing and start no new
    // play.
    ASSERT_FALSE(ps->gameObject()->activeSelf());
    ps->gameObject()->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    Frames(1);
    EXPECT_EQ(ps->particles().size(), 10u);
    Frames(40);
    EXPECT_FALSE(ps->gameObject()->activeSelf());
}

TEST_F(ParticleTest, TheStopActionSaysWhatHappensToTheObject) {
    struct Case {
        ParticleSystem::StopAction action;
        bool active, alive;
    };
    const Case cases[] = {
        {ParticleSystem::StopAction::None, true, true},
        {ParticleSystem::StopAction::Disable, false, true},
        {ParticleSystem::StopAction::Destroy, false, false},
    };
    for (const Case& c : cases) {
        // A Ref turns false once its object is destroyed; a plain pointer would dangle in the
        // Destroy case.
        Ref<GameObject> g = AddBurst("effect", c.action)->gameObject();
        Frames(40);
        EXPECT_EQ(static_cast<bool>(g), c.alive) << static_cast<int>(c.action);
        if (g) {
            EXPECT_EQ(g->activeSelf(), c.active) << static_cast<int>(c.action);
            Destroy(g.Get());
        }
        Frames(1);
    }
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameParticlesOnEveryRun) {
    auto run = [](int seed) {
        engine::World::Reset();
        ParticleSystem* ps = AddBurst("sparks");
        ps->seed = seed;
        ps->randomness = 0.5f;
        ps->radius = 2;
        ps->gravity = {0, -9.8f, 0};
        Frames(10);
        return Positions(*ps);
    };
    const std::vector<Vector3> first = run(7);
    ASSERT_EQ(first.size(), 10u);
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
}

TEST_F(ParticleTest, TwoPlaysOfOneSystemDrawDifferentParticles) {
    // One generator for the system's life: a pooled effect does not repeat the same sparks.
    ParticleSystem* ps = AddBurst("sparks");
    Frames(1);
    const std::vector<Vector3> first = Velocities(*ps);
    Frames(40);
    ps->gameObject()->SetActive(true);
    Frames(1);
    // Equal counts make sure that the inequality below comes from the sparks' values and not from
    // a missing spark.
    EXPECT_EQ(Velocities(*ps).size(), first.size());
    EXPECT_NE(Velocities(*ps), first);
}

TEST_F(ParticleTest, GravityAndDragMoveTheParticles) {
    ParticleSystem* ps = AddBurst("dust");
    ps->startSpeed = 0;
    ps->gravity = {0, -10, 0};
    ps->startLifetime = 10;
    Frames(31);  // the burst in the first frame, then half a second of falling
    ASSERT_FALSE(ps->particles().empty());
    for (const auto& p : ps->particles()) {
        // 30 frames at -10 give -10 * 0.5 = -5, and a fall of 10 * 0.5 * 0.5 / 2 = 1.25. Moving in
        // whole frames gives nearer 1.29 or 1.21, which the tolerance allows.
        EXPECT_NEAR(p.velocity.y, -5, 0.2f);
        EXPECT_NEAR(p.position.y, -1.25f, 0.1f);
    }
    ps->drag = 1;
    const float before = ps->particles()[0].velocity.y;
    ps->Simulate(0.1f);
    // Gravity is added before drag: -5 becomes -6, then times 1 - 1 * 0.1 gives -5.4. Drag first
    // would give -5.5.
    EXPECT_NEAR(ps->particles()[0].velocity.y, (before - 1) * 0.9f, 1e-4f);
}

TEST_F(ParticleTest, ColourAndSizeChangeOverEachLife) {
    ParticleSystem* ps = AddBurst("confetti");
    ps->startColor = {1, 0.5f, 0, 1};
    ps->endColor = {0, 0.5f, 1, 0};
    ps->startSize = 2;
    ps->endSize = 0.5f;
    ParticleSystem::Particle p;
    p.lifetime = 2;
    p.size = 2;
    // endSize is a factor on the particle's own size: at age 1 of 2 it is halfway from 1 to 0.5,
    // so 2 * 0.75 = 1.5, and at the end 2 * 0.5 = 1. Green is 0.5 at both ends and goes unchecked.
    const struct {
        float age;
        Color color;
        float size;
    } cases[] = {
        {0, {1, 0.5f, 0, 1}, 2},
        {1, {0.5f, 0.5f, 0.5f, 0.5f}, 1.5f},
        {2, {0, 0.5f, 1, 0}, 1},
        {3, {0, 0.5f, 1, 0}, 1},  // past the end it stays at the end
    };
    for (const auto& c : cases) {
        p.age = c.age;
        const Color got = ps->ColorOf(p);
        EXPECT_NEAR(got.r, c.color.r, 1e-5f) << c.age;
        EXPECT_NEAR(got.b, c.color.b, 1e-5f) << c.age;
        EXPECT_NEAR(got.a, c.color.a, 1e-5f) << c.age;
        EXPECT_NEAR(ps->SizeOf(p), c.size, 1e-5f) << c.age;
    }
}

TEST_F(ParticleTest, AConeSendsParticlesAroundTheObjectsUpAxis) {
    ParticleSystem* ps = AddBurst("fountain");
    ps->shape = ParticleSystem::Shape::Cone;
    ps->coneAngle = 20;
    ps->burstCount = 200;
    ps->maxParticles = 200;
    ps->transform()->set_eulerAngles({90, 0, 0});  // up turned to +z
    Frames(1);
    ASSERT_EQ(ps->particles().size(), 200u);
    const float cos20 = std::cos(20 * Mathf::Deg2Rad);
    // The z of a unit vector is the cosine of its angle to +z, so a value of at least cos 20,
    // about 0.94, lies inside the cone.
    for (const auto& p : ps->particles()) EXPECT_GE(p.velocity.normalized().z, cos20 - 1e-4f);
}

TEST_F(ParticleTest, ALoopingSystemKeepsEmittingUntilStopped) {
    ParticleSystem* ps = AddBurst("production confetti");
    ps->looping = true;
    ps->burstCount = 0;
    ps->rateOverTime = 60;
    ps->duration = 1;
    Frames(180);
    EXPECT_TRUE(ps->gameObject()->activeSelf());
    // Sixty a second, each living half a second.
    EXPECT_NEAR(static_cast<int>(ps->particles().size()), 30, 2);
    ps->Stop();
    // A third of a second after Stop the youngest sparks still live. After 40 frames, 0.67 s, they
    // are gone too and AddBurst's Disable action takes effect.
    Frames(20);
    EXPECT_TRUE(ps->gameObject()->activeSelf());
    Frames(20);
    EXPECT_FALSE(ps->gameObject()->activeSelf());
}

TEST_F(ParticleTest, NoMoreThanMaxParticlesAreAlive) {
    ParticleSystem* ps = AddBurst("flood");
    ps->burstCount = 500;
    ps->maxParticles = 64;
    Frames(1);
    EXPECT_EQ(ps->particles().size(), 64u);
}

}  // namespace
