// Sparks, dust and confetti: simple CPU particles that switch their object off when done.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// A merge, a demolition or a level clear plays a short effect that the board takes from a
// pool, switches on and forgets: the effect plays when its object becomes active and
// switches the object off again when its last particle has died, which hands it back to
// the pool. A system may also emit continuously while it loops (the clear production's
// confetti).
//
// Particles live in world space from where they were emitted, so a moving emitter leaves
// a trail. The random draws come from the system's own generator, seeded by its `seed`,
// so that headless runs and their pictures repeat whatever the game draws elsewhere.
class ParticleSystem : public Component {
public:
    enum class Shape { Sphere, Cone };  // the cone opens around the object's up axis
    enum class Blend { Alpha, Additive };
    enum class StopAction { None, Disable, Destroy };

    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
    };

    float duration = 1;  // seconds of emission per play
    bool looping = false;
    bool playOnAwake = true;  // plays whenever the object is switched on
    int burstCount = 20;      // emitted at the start of each play (and of each loop)
    float rateOverTime = 0;   // particles per second while emitting
    int maxParticles = 1000;
    float startLifetime = 1;
    float startSpeed = 5;
    float startSize = 1;
    float randomness =
        0.25f;  // each particle's lifetime, speed and size vary by up to this fraction
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};  // colour at the end of a particle's life: fading out by default
    float endSize = 1;           // size at the end of life, as a multiple of the start size
    Vector3 gravity;             // world units per second squared
    float drag = 0;              // fraction of speed lost per second
    Shape shape = Shape::Sphere;
    float radius = 0;      // particles start anywhere within this distance of the emitter
    float coneAngle = 25;  // degrees from the axis, for the cone
    Blend blend = Blend::Additive;
    StopAction stopAction = StopAction::Disable;
    int seed = 1;

    void Play();
    // Stops emitting; the particles in the air finish their lives.
    void Stop();
    // Removes every particle and stops.
    void Clear();
    void Emit(int count);
    // Advances the system by dt seconds (Update does this with the frame time).
    void Simulate(float dt);

    bool isPlaying() const { return playing_; }
    // Playing, or with particles still in the air.
    bool IsRunning() const { return playing_ || !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Properties(PropertyVisitor& v) override;

private:
    float Uniform01();
    float Vary(float value);
    Vector3 RandomUnitVector();
    void Finish();

    std::mt19937 random_;
    std::optional<int> seededWith_;  // the generator restarts only when the seed changes
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool burstPending_ = false;
    bool finished_ = true;
    float time_ = 0;
    float emitDebt_ = 0;
};

}  // namespace engine
