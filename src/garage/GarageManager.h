#pragma once
// The garage: pages through the truck catalogue, buys trucks with coins, equips an owned one,
// and presents the truck on display with a carousel of the eight show trucks.
#include <string>
#include <vector>

#include "garage/TruckSpecs.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "progress/PrefKeys.h"

namespace ty {
class AudioSource;
class Button;
class Slider;
class Text;
class Transform;
template <class T>
class ClassBuilder;
}  // namespace ty

class GarageManager : public ty::Component {
public:
    static inline ty::Ref<GarageManager> instance;

    std::vector<TruckSpecs> truckSpecs;
    int selectedTruck = 0;
    ty::Ref<ty::Text> truckName;
    ty::Ref<ty::Text> price;
    ty::Ref<ty::Slider> speed;
    ty::Ref<ty::Slider> stability;
    ty::Ref<ty::Slider> acceleration;
    ty::Ref<ty::Slider> controle;
    static inline const std::string SELECT_TRUCK = keys::kSelectedTruck;
    std::string select = "Select";
    std::string selected = "Selected";
    std::string buy = "Buy";
    ty::Ref<ty::Button> equipButtonImg;

    // Carousel.
    std::vector<ty::Ref<ty::Transform>> startPosition;
    float truckMovementSpeed = 0.02f;
    ty::AudioClipPtr startEngineSound;
    ty::Ref<ty::AudioSource> audioSource;
    ty::Ref<ty::Button> nextButton;

    void Start() override;
    void LateUpdate() override;

    void OnNextButtonClicked();
    void OnPreviousButtonClicked();
    void Equiped();
    void updateLocks();

    void MoveTruckTowardStartpoint(int i);
    void PlayWheelRotaion();
    void StopWheelRotation();

    // The garage place (0..7) that truck k drives to when truck i is presented.
    static int PlaceOf(int k, int i) { return (k - i + 8) % 8; }

private:
    friend class ty::ClassBuilder<GarageManager>;
    void ViewTruck();
    void TryToBuy();
    std::string& CaptionLabel() const;

    // Observations for tests: how often StopWheelRotation ran, and which truck stands at each
    // place (-1 for none), refreshed every frame from the models' positions.
    int stopWheelRotationCalls = 0;
    std::vector<int> truckAtPlace;
};
