#pragma once
// The driving HUD's gamepad glyphs (RT on the gas pedal, Y on the engine button, ...): shown
// while the player's last input came from a gamepad, hidden after a key or a touch.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class PadGlyphs : public ty::Component {
public:
    std::vector<ty::Ref<ty::GameObject>> glyphs;
    void Start() override { Apply(); }
    void Update() override { Apply(); }

private:
    void Apply();
};
