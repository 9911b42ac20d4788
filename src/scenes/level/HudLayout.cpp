#include "scenes/level/HudLayout.h"

#include <stdexcept>
#include <string>

#include "scenes/ui/Widgets.h"

namespace scenes::level {

namespace {

namespace anchor = ui::anchor;

// Top row: pause, lives, speed, level, control schemes, camera. Right edge: zoom. Bottom: the
// steering at the left, engine, brake, gear and gas at the right, hints between. Left column
// under the lives: the way to the finish, then the parking gauge.
constexpr HudPlace kLayout[] = {
    {"LevelBadge", anchor::kTop, {0.0f, -58.0f}, {210.0f, 64.0f}},
    {"Lives", anchor::kTopLeft, {120.0f, -26.0f}, {190.0f, 60.0f}},
    {"pauseButton", anchor::kTopLeft, {20.0f, -20.0f}, {86.0f, 86.0f}},
    {"SwitchCamButton", anchor::kTopRight, {-20.0f, -20.0f}, {86.0f, 86.0f}},
    {"camFarViewSlider", anchor::kRight, {-34.0f, 40.0f}, {40.0f, 250.0f}},
    {"ControlSchemes", anchor::kTopRight, {-124.0f, -26.0f}, {330.0f, 74.0f}},
    {"gearScrollbar", anchor::kBottomRight, {-182.0f, 210.0f}, {100.0f, 220.0f}},
    {"SteerButtons", anchor::kBottomLeft, {30.0f, 30.0f}, {330.0f, 160.0f}},
    {"SteeringWheel", anchor::kBottomLeft, {36.0f, 30.0f}, {250.0f, 250.0f}},
    {"GasPedal", anchor::kBottomRight, {-30.0f, 30.0f}, {136.0f, 220.0f}},
    {"start_OffButton", anchor::kBottomRight, {-332.0f, 30.0f}, {116.0f, 116.0f}},
    {"BrakeButton", anchor::kBottomRight, {-182.0f, 30.0f}, {136.0f, 160.0f}},
    {"Speedometer", anchor::kTopLeft, {320.0f, -26.0f}, {150.0f, 60.0f}},
    {"FinishArrow", anchor::kTopLeft, {24.0f, -128.0f}, {96.0f, 112.0f}},
    {"HintBanner", anchor::kBottom, {-50.0f, 24.0f}, {420.0f, 60.0f}},
    {"ParkingGuide", anchor::kTopLeft, {24.0f, -256.0f}, {212.0f, 112.0f}},
    {"off_engine", anchor::kBottomRight, {-22.0f, 22.0f}, {152.0f, 236.0f}},
    {"circleImage", anchor::kCentre, {0.0f, 0.0f}, {190.0f, 190.0f}},
};

}  // namespace

std::span<const HudPlace> HudLayout() { return kLayout; }

const HudPlace& Place(std::string_view control) {
    for (const HudPlace& p : kLayout)
        if (control == p.control) return p;
    throw std::out_of_range("the HUD layout has no place for " + std::string(control));
}

}  // namespace scenes::level
