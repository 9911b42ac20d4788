#pragma once
// The game's sounds, synthesised on first request (the same in every run): "click",
// "level_complete", "level_fail" (short jingles), "engine" (a seamless idle loop; play it looped
// and set the source's pitch from the engine speed), "music" (a cheerful loop), and a truck's
// "reverse_beep" (a one-second loop: beep, silence), "air_hiss" (brakes venting) and "thud" (a
// heavy knock of the body).
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace ty {

class AudioLibrary {
public:
    // Unknown names log a warning and give a short silent clip.
    static AudioClipPtr Get(const std::string& name);
    static void Add(const std::string& name, AudioClipPtr clip);
    static std::vector<std::string> BuiltInNames();
    static constexpr int kFrequency = 44100;
};

}  // namespace ty
