#include "platform/services/Haptics.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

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

void Haptics::PlayFailurePattern() {
    S().played.push_back("failure");
    int devices = 0;
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
            if (pad && SDL_GameControllerHasRumble(pad) &&
                SDL_GameControllerRumble(pad, 0xC000, 0xFFFF, 500) == 0)
                ++devices;
        }
    }
#ifdef __EMSCRIPTEN__
    // A phone's browser vibrates the phone itself (where it allows: not iOS Safari).
    EM_ASM({ if (typeof navigator !== 'undefined' && navigator.vibrate) navigator.vibrate(500); });
#endif
    S().lastDevices = devices;
}

const std::vector<std::string>& Haptics::played() { return S().played; }

int Haptics::lastRumbleDevices() { return S().lastDevices; }

void Haptics::Reset() { S() = State{}; }

}  // namespace ty
