#pragma once
// Keyboard and gamepad use of the UI, one mechanism for both: the arrow keys, the d-pad and the
// left stick move the focus to the nearest reachable control in that direction (reachable as a
// tap would be: active, interactable, on screen, not covered by a panel above it), Enter and the
// pad's A press the focused control, Left/Right move a focused slider, Escape and the pad's B run
// onBack. A ring is drawn round the focused control while the last input came from a keyboard
// or pad; a press of the mouse or a finger hides it. Buttons, toggles and sliders take focus.
//
// While the component is disabled nothing is read (the level scene disables it while driving,
// when the same keys steer).
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Event.h"

namespace ty {

class Selectable;

class FocusNavigator : public Component {
public:
    // Escape or the pad's B.
    Event<> onBack;
    // Controls that take the focus first when none has it (the first reachable one wins);
    // otherwise the reachable control nearest the top left.
    std::vector<Ref<Selectable>> preferred;
    // Asked before `preferred` whenever no control has the focus: the control the screen shown
    // now wants focused (e.g. the newest level open to play); nullptr when it has no wish.
    std::function<Selectable*()> firstFocus;
    glm::vec4 ringColor{1.0f, 0.8f, 0.2f, 1.0f};
    // A held direction repeats after this long, then at this interval.
    float repeatDelay = 0.4f;
    float repeatInterval = 0.15f;

    Selectable* focused() const { return focused_.TryGet(); }
    bool ringShown() const;
    void Focus(Selectable* s);
    // Moves the focus towards `direction` (screen axes, y up); false when nothing lies there.
    bool Move(glm::vec2 direction);
    // Presses the focused control as a tap would (a slider ignores it); false without one.
    bool Press();
    // Every control the focus could go to now.
    static std::vector<Selectable*> Reachable();

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec2 HeldDirection() const;
    bool EnsureFocus();
    void PlaceRing();

    Ref<Selectable> focused_;
    Ref<GameObject> ring_;
    bool keyMode_ = false;
    glm::vec2 heldDir_{0.0f};
    float heldFor_ = 0.0f;
    float nextRepeat_ = 0.0f;
};

}  // namespace ty
