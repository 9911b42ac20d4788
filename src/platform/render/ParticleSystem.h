#pragma once
// A simple burst emitter: on Play it throws `burstCount` particles upwards in a cone, which fall
// under gravity, spin and fade (confetti for a win). Optional continuous emission. Simulated on
// scaled game time in Update, seeded, so headless runs give the same particles; drawn as small
// camera-facing quads.
#include <cstdint>
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace ty {

class ParticleSystem : public Component {
public:
    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        glm::vec4 color{1.0f};
        float size = 0.1f;
        float age = 0.0f;
        float lifetime = 1.0f;
        float angle = 0.0f;
        float spin = 0.0f;
    };

    int burstCount = 150;
    float emissionRate = 0.0f;  // particles a second while playing, after the burst
    float duration = 3.0f;      // seconds of emission; the system stops once all have died
    bool loop = false;
    bool playOnEnable = true;
    float lifetimeMin = 1.5f, lifetimeMax = 3.0f;
    float speedMin = 4.0f, speedMax = 9.0f;
    float coneAngle = 35.0f;    // degrees around the object's up axis
    float sizeMin = 0.08f, sizeMax = 0.18f;
    float gravity = 6.0f;
    float drag = 0.6f;
    uint64_t seed = 7;
    std::vector<glm::vec4> palette{{0.98f, 0.33f, 0.33f, 1.0f}, {1.0f, 0.82f, 0.2f, 1.0f},
                                   {0.3f, 0.8f, 0.45f, 1.0f},  {0.3f, 0.6f, 1.0f, 1.0f},
                                   {0.95f, 0.95f, 0.95f, 1.0f}};

    void Play();
    // Stops emitting; with `clear` the live particles go at once.
    void Stop(bool clear = false);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Advances the simulation by dt seconds (Update calls it with the frame time).
    void Simulate(float dt);

    void OnEnable() override;
    void Update() override;

private:
    void Emit(int n);
    std::vector<Particle> particles_;
    std::mt19937_64 rng_;
    bool playing_ = false;
    bool emitting_ = false;
    float time_ = 0.0f;
    float emitDebt_ = 0.0f;
};

}  // namespace ty
