/*
 * Each pattern call first records its name in one shared state, then rumbles the opened
 * controllers and stores how many accepted, so the record exists even with no device.
 */
#include "platform/services/Haptics.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include <algorithm>

namespace ty {

namespace {
struct State {
    std::vector<std::string> played;
    int lastDevices = 0;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

namespace {
// Rumbles every opened controller that can; the number that took it.
int Rumble(Uint16 low, Uint16 high, Uint32 ms) {
    int devices = 0;
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
            // SDL returns null for a joystick that was not opened as a controller, so the check on
            // pad must come first; a rumble result of 0 means success.
            if (pad && SDL_GameControllerHasRumble(pad) && SDL_GameControllerRumble(pad, low, high, ms) == 0)
                ++devices;
        }
    }
#ifdef __EMSCRIPTEN__
    // A phone's browser vibrates the phone itself (where it allows: not iOS Safari).
    EM_ASM({ if (typeof navigator !== 'undefined' && navigator.vibrate) navigator.vibrate($0); }, ms);
#endif
    // The browser's vibration is not counted here.
    return devices;
}
}  // namespace

void Haptics::PlayFailurePattern() {
    S().played.push_back("failure");
    S().lastDevices = Rumble(0xC000, 0xFFFF, 500);
}

void Haptics::PlayImpactPulse(float strength) {
    S().played.push_back("impact");
    // Clamping first keeps the product within Uint16: strength 0.5 gives 32767, and the high motor
    // gets 16383.
    const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
    S().lastDevices = Rumble(level, static_cast<Uint16>(level / 2), 120);
}

const std::vector<std::string>& Haptics::played() { return S().played; }

int Haptics::lastRumbleDevices() { return S().lastDevices; }

// A reference obtained earlier from played() stays valid but now sees an empty list.
void Haptics::Reset() { S() = State{}; }

}  // namespace ty
