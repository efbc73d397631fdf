/*
 * Runs a particle effect on the CPU. Play only arms it; Simulate, which Update calls with the
 * frame time, moves the living particles, drops the expired, emits new ones and calls Finish once
 * nothing plays or flies any more. Emit takes its random draws in a fixed order, so equal seeds,
 * settings and time steps give equal particles.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

TILERISE_COMPONENT(ParticleSystem);

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() { Clear(); }

void ParticleSystem::Update() { Simulate(Time::deltaTime); }

void ParticleSystem::Play() {
    // The burst waits for the first step, so fields set right after switching the object
    // on (by code that adds the component, the seed included) still shape it.
    playing_ = true;
    // The flag starts out true, so a system that was never played does not carry out its stop
    // action.
    finished_ = false;
    burstPending_ = true;
    time_ = 0;
    emitDebt_ = 0;
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() {
    particles_.clear();
    playing_ = false;
    burstPending_ = false;
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    // Held at zero, since a long step would otherwise reverse the motion: drag 5 over 0.3 s gives
    // 1 - 1.5 = -0.5.
    const float keep = std::max(0.0f, 1 - drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
    }
    // Expired particles go before emission, which frees their places under maxParticles for this
    // step's new ones.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (playing_) {
        if (burstPending_) {
            burstPending_ = false;
            Emit(burstCount);
        }
        const float length = std::max(duration, 1e-3f);
        // A single play emits only up to its end: with duration 1, a step of 0.3 s from 0.9 counts
        // for 0.1 s.
        const float until = std::min(time_ + dt, looping ? time_ + dt : length);
        // Fractions carry over between steps. At 10 per second and 0.016 s a step the debt grows
        // by 0.16; the seventh step reaches 1.12, emits one and keeps 0.12.
        emitDebt_ += rateOverTime * std::max(0.0f, until - time_);
        const int due = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(due);
        Emit(due);
        time_ += dt;
        if (looping && time_ >= length) {
            // Keeps the overshoot, so that loops do not drift: 1.05 in a loop of 1 goes on from
            // 0.05.
            time_ = std::fmod(time_, length);
            Emit(burstCount);
        } else if (!looping && time_ >= length) {
            playing_ = false;
        }
    }
    // Also reached after Stop, when the last particle dies; finished_ limits the stop action to
    // once per play.
    if (!finished_ && !IsRunning()) Finish();
}

void ParticleSystem::Finish() {
    finished_ = true;
    switch (stopAction) {
        case StopAction::None:
            break;
        case StopAction::Disable:
            gameObject()->SetActive(false);
            break;
        case StopAction::Destroy:
            Destroy(gameObject());
            break;
    }
}

void ParticleSystem::Emit(int count) {
    // Seeding waits until emission so that a seed set after Play counts. Replays with the same
    // seed continue the sequence and so differ from each other.
    if (!seededWith_ || *seededWith_ != seed) {
        random_.seed(static_cast<uint32_t>(seed));
        seededWith_ = seed;
    }
    const Transform* t = transform();
    const Vector3 origin = t->position();
    const Quaternion turn = t->rotation();
    // The cosine is the lowest height on the unit sphere that the cone admits: about 0.906 for 25
    // degrees, -1 (the whole sphere) for 180.
    const float cosCone = std::cos(Mathf::Clamp(coneAngle, 0.0f, 180.0f) * Mathf::Deg2Rad);
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Vector3 dir;
        if (shape == Shape::Cone) {
            // Uniform over the cap of the unit sphere within the cone, around local up.
            const float y = 1 - Uniform01() * (1 - cosCone);
            const float ring = std::sqrt(std::max(0.0f, 1 - y * y));
            const float a = Uniform01() * 2 * Mathf::PI;
            dir = turn * Vector3{ring * std::cos(a), y, ring * std::sin(a)};
        } else {
            dir = RandomUnitVector();
        }
        Particle p;
        // The cube root spreads starts evenly through the volume instead of crowding the centre: a
        // draw of 0.5 lands at 0.79 of the radius.
        p.position = origin + dir * (radius * std::cbrt(Uniform01()));
        p.velocity = dir * Vary(startSpeed);
        // Full randomness can bring the lifetime down to zero, and ColorOf and SizeOf divide by
        // it.
        p.lifetime = std::max(Vary(startLifetime), 1e-3f);
        p.size = Vary(startSize);
        particles_.push_back(p);
    }
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    return Color::LerpUnclamped(startColor, endColor, Mathf::Clamp01(p.age / p.lifetime));
}

float ParticleSystem::SizeOf(const Particle& p) const {
    return p.size * Mathf::LerpUnclamped(1, endSize, Mathf::Clamp01(p.age / p.lifetime));
}

// A float holds 24 bits exactly, so the result stays below 1; a full 32-bit draw could round up to
// it.
float ParticleSystem::Uniform01() {
    // 24 bits by hand: the standard distributions differ between standard libraries, and
    // the browser build must draw the same particles as the desktop.
    return static_cast<float>(random_() >> 8) * (1.0f / 16777216.0f);
}

float ParticleSystem::Vary(float value) {
    // A value of 4 with randomness 0.25 falls between 3 and 5.
    return value * (1 + Mathf::Clamp01(randomness) * (2 * Uniform01() - 1));
}

Vector3 ParticleSystem::RandomUnitVector() {
    // Equal bands of height cover equal areas of a sphere, so a uniform height favours no
    // direction.
    const float y = 2 * Uniform01() - 1;
    const float ring = std::sqrt(std::max(0.0f, 1 - y * y));
    const float a = Uniform01() * 2 * Mathf::PI;
    return {ring * std::cos(a), y, ring * std::sin(a)};
}

void ParticleSystem::Properties(PropertyVisitor& v) {
    v("duration", duration);
    v("looping", looping);
    v("playOnAwake", playOnAwake);
    v("burstCount", burstCount);
    v("rateOverTime", rateOverTime);
    v("maxParticles", maxParticles);
    v("startLifetime", startLifetime);
    v("startSpeed", startSpeed);
    v("startSize", startSize);
    v("randomness", randomness);
    v("startColor", startColor);
    v("endColor", endColor);
    v("endSize", endSize);
    v("gravity", gravity);
    v("drag", drag);
    v("shape", shape);
    v("radius", radius);
    v("coneAngle", coneAngle);
    v("blend", blend);
    v("stopAction", stopAction);
    v("seed", seed);
}

}  // namespace engine
