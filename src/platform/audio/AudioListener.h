#pragma once
// The ears of the scene, and the global switches of all audio output: `pause` holds every voice
// where it is (music included) and `volume` scales everything. Static, as the engines have them;
// the audio module applies them each frame.
#include "platform/core/Component.h"

namespace ty {

class AudioListener : public Component {
public:
    static bool pause;
    static float volume;  // 0..1
    // Set while something outside the game covers it (a full-screen ad): holds every voice as
    // `pause` does, without touching the game's own switch, so the game's setting comes back.
    static bool hold;
    static bool silenced() { return pause || hold; }
};

}  // namespace ty
