/*
 * Throws out particles from the object's position and moves them until their lifetime ends. Play
 * resets the state and fires the first burst; after that each Update passes the frame time to
 * Simulate, which emits, moves and removes particles in that order. The random sequence restarts
 * at each Play, so equal settings and equal time steps repeat the same effect.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/core/Time.h"

namespace ty {

void ParticleSystem::Play() {
    rng_.seed(seed);
    particles_.clear();
    playing_ = true;
    emitting_ = true;
    time_ = 0.0f;
    emitDebt_ = 0.0f;
    Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear) {
        particles_.clear();
        playing_ = false;
    }
}

void ParticleSystem::OnEnable() {
    if (playOnEnable) Play();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Emit(int n) {
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    const glm::vec3 origin = transform().position();
    const glm::vec3 up = transform().up(), right = transform().right(), fwd = transform().forward();
    const float cone = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f));
    for (int i = 0; i < n; ++i) {
        Particle p;
        const float a = u(rng_) * glm::two_pi<float>();
        // Picks the cosine evenly between 1 and cos(cone), which spreads directions evenly over
        // the cap instead of crowding them at its centre. With a 90 degree cone, a draw of 0.5
        // gives 60 degrees.
        const float tilt = std::acos(1.0f - u(rng_) * (1.0f - std::cos(cone)));
        const glm::vec3 dir = up * std::cos(tilt) +
                              (right * std::cos(a) + fwd * std::sin(a)) * std::sin(tilt);
        p.position = origin;
        p.velocity = dir * (speedMin + (speedMax - speedMin) * u(rng_));
        p.lifetime = lifetimeMin + (lifetimeMax - lifetimeMin) * u(rng_);
        p.size = sizeMin + (sizeMax - sizeMin) * u(rng_);
        p.angle = u(rng_) * glm::two_pi<float>();
        p.spin = (u(rng_) - 0.5f) * 12.0f;
        // The min guards against a draw that rounds up to 1, which would index one past the end.
        if (!palette.empty())
            p.color = palette[std::min(palette.size() - 1,
                                       static_cast<size_t>(u(rng_) * palette.size()))];
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (!playing_ || dt <= 0.0f) return;
    time_ += dt;
    if (emitting_) {
        if (emissionRate > 0.0f) {
            // Carries the fraction over: at 50 a second and 0.016 s steps, the debt is 0.8, then
            // 1.6, which emits one and keeps 0.6.
            emitDebt_ += emissionRate * dt;
            const int n = static_cast<int>(emitDebt_);
            emitDebt_ -= n;
            Emit(n);
        }
        if (time_ >= duration) {
            if (loop) {
                time_ = 0.0f;
                Emit(burstCount);
            } else {
                emitting_ = false;
            }
        }
    }
    // An exponential makes two half steps slow a particle by the same factor as one whole step.
    const float damp = std::exp(-drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.velocity *= damp;
        p.position += p.velocity * dt;
        p.angle += p.spin * dt;
        // Fade over the last fifth of the life.
        p.color.a = std::clamp((p.lifetime - p.age) / (0.2f * p.lifetime), 0.0f, 1.0f);
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (!emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace ty
