#pragma once
// One attempt at a level as a replay holds it: the frames as the game ran them (their length and
// time scale), what the truck's controller was asked for at every fixed step with the pose it
// had then, the moments a revive came, and how the attempt ended. Fed back frame by frame into a
// freshly loaded level scene, the same frames and inputs give the same drive.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace replay {

struct FrameRecord {
    float dt = 0.0f;         // unscaled length of the frame
    float timeScale = 1.0f;  // the scale it ran at
};

struct StepRecord {
    float throttle = 0.0f;
    float brake = 0.0f;
    float steer = 0.0f;
    bool handbrake = false;
    bool reverse = false;
    bool engineOn = false;
    glm::vec3 position{0.0f};  // the truck's pose as the step began
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

enum class Outcome : uint8_t { None = 0, Won = 1, Failed = 2 };

struct Attempt {
    int level = -1;
    int truck = 0;
    std::vector<FrameRecord> frames;
    std::vector<StepRecord> steps;
    std::vector<uint32_t> revivesBeforeStep;  // a revive came just before these steps
    Outcome outcome = Outcome::None;
    int livesLost = 0;     // over the whole attempt, revives included
    float seconds = 0.0f;  // game time from the level's start to the outcome

    bool empty() const { return frames.empty(); }
};

// "won level 3 truck 2 in 41.2 s, 0 lives lost" (level and truck counted from 1, as the screens
// show them).
std::string OutcomeLine(const Attempt& a);

// The better of two won attempts: fewer lives lost, then the shorter time. An attempt that was
// not won is never better.
bool IsBetter(const Attempt& candidate, const Attempt& kept);

}  // namespace replay
