/*
 * Switches each listed object to match whether the last input device was a gamepad, skipping empty
 * references.
 */
#include "level_play/PadGlyphs.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

void PadGlyphs::Apply() {
    const bool pad = ty::Input::lastDevice() == ty::InputDevice::Gamepad;
    for (const ty::Ref<ty::GameObject>& g : glyphs)
        if (ty::GameObject* go = g.TryGet(); go && go->activeSelf() != pad) go->SetActive(pad);
}
