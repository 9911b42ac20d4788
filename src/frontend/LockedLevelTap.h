#pragma once
// A tap on a locked level button answers: the button shakes and the message pop-up says which
// level opens it. Sits on the button's slot with an invisible catcher over the button, active
// only while the button is locked (a locked button takes no taps of its own).
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ty {
class Button;
class RectTransform;
}  // namespace ty

class LockedLevelTap : public ty::Component {
public:
    static constexpr float kShakeSeconds = 0.45f;
    int levelIndex = 0;
    ty::Ref<ty::Button> levelButton;
    ty::Ref<ty::Button> catcher;

    // "Finish level 3 to open level 4" for index 3.
    static std::string MessageFor(int levelIndex);
    void OnLockedTap();
    void Start() override;
    void Update() override;
    bool shaking() const { return shakeAge_ < kShakeSeconds; }

private:
    float shakeAge_ = kShakeSeconds;
    glm::vec2 rest_{0.0f};
};
