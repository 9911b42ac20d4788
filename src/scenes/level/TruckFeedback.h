#pragma once
// Gives a drivable truck of the level scene its lamps (TruckLights), sounds (TruckSounds) and
// the feel of a knock (HitResponse).
namespace content {
struct BuiltTruck;
}
namespace ty {
class AudioSource;
}

namespace scenes::level {

// `engine` is the level's engine loop; `testCourses` says the level list is the designer's test
// courses (all of them by day) rather than the shipped levels.
void AddTruckFeedback(const content::BuiltTruck& truck, ty::AudioSource* engine, bool testCourses);

}  // namespace scenes::level
