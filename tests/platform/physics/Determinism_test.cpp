// Two headless runs with the same seed and inputs give the same poses, bit for bit.
#include <cstring>

#include "platform/tween/Tween.h"
#include "support/PhysicsScene.h"

namespace tytest {
namespace {

class Determinism : public PhysicsScene {
protected:
    // A truck driving and steering into a pile of crates beside a swinging kinematic arm.
    std::vector<float> Run() {
        TearDown();
        SetUp();
        Ground();
        auto& truck = Truck();
        for (int i = 0; i < 6; ++i)
            BodyBox("Crate" + std::to_string(i), {-1.5f + i * 0.6f, 0.5f + (i % 2), 14}, {0.5f, 0.5f, 0.5f}, 20);
        ty::GameObject& arm = BodyBox("Arm", {3, 1, 8}, {4, 0.3f, 0.3f}, 1, true);
        ty::Tween::ShakePosition(scene().CreateObject("Cam").transform(), 1.0f, 0.5f, 30, 100);
        std::vector<float> poses;
        for (int f = 0; f < 600; ++f) {
            truck.codeInput.throttle = f < 400 ? 1.0f : 0.0f;
            truck.codeInput.brake = f >= 400 ? 1.0f : 0.0f;
            truck.codeInput.steer = f > 100 && f < 200 ? 0.6f : 0.0f;
            arm.GetComponent<ty::Rigidbody>()->MoveRotation(
                glm::angleAxis(f * 0.02f, glm::vec3(0, 1, 0)));
            Step();
        }
        for (auto& go : scene().objects()) {
            glm::vec3 p = go->transform().position();
            glm::quat q = go->transform().rotation();
            poses.insert(poses.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
        }
        return poses;
    }
};

TEST_F(Determinism, TwoRunsGiveIdenticalPoses) {
    std::vector<float> first = Run();
    std::vector<float> second = Run();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    // The run did something: the truck left its start.
    size_t truck = 0;
    for (auto& go : scene().objects()) {
        if (go->name() == "Truck") break;
        ++truck;
    }
    EXPECT_GT(first[truck * 7 + 2], 10.0f);
}

}  // namespace
}  // namespace tytest
