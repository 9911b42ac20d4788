#pragma once
// The game's preference keys: the one place their texts are written. Types and defaults on read:
//   coins           int    0   coin balance (CashManager only writes it)
//   selectedtruck   int    0   catalogue index of the equipped truck
//   truck<N>        string ""  "unlocked" when truck N is owned (no leading zeros)
//   UnlockedLevels  int    0   index of the highest unlocked level
//   currentlevel    int    0   index of the level the level scene plays
//   control         int    0   driving control scheme (0 buttons, 1 tilt, 2 wheel)
//   vibration       int    0   1 on, 0 off
//   music, sound    float  0.0 volumes 0..1 (written 1.0 at the first menu start)
//   onceActivated   int    -   written 0 by the tutorial, read by nobody
// Our own (no other part reads them):
//   ty.stars<N>     int    0   best stars (1..3, by lives left) won on level N
//   ty.hint.<name>  int    0   1 once that first-time hint has been shown
//   ty.hints        int    1   0 turns the first-time hints off
#include <string>

namespace keys {

inline constexpr const char* kCoins = "coins";
inline constexpr const char* kSelectedTruck = "selectedtruck";
inline constexpr const char* kUnlockedLevels = "UnlockedLevels";
inline constexpr const char* kCurrentLevel = "currentlevel";
inline constexpr const char* kControl = "control";
inline constexpr const char* kVibration = "vibration";
inline constexpr const char* kMusic = "music";
inline constexpr const char* kSound = "sound";
inline constexpr const char* kOnceActivated = "onceActivated";
// Ad keys the level reads (the ad settings store owns the rest of the ad catalogue).
inline constexpr const char* kAdmobRect1 = "AdmobRect1";

// Value of a truck key that marks the truck as owned.
inline constexpr const char* kTruckUnlocked = "unlocked";
// "truck" followed by the index in decimal, e.g. "truck12".
inline std::string TruckKey(int index) { return "truck" + std::to_string(index); }
inline std::string StarsKey(int level) { return std::string("ty.stars").append(std::to_string(level)); }
inline constexpr const char* kHintsOn = "ty.hints";
inline std::string HintKey(const std::string& name) { return std::string("ty.hint.").append(name); }

// Stars of a win by lives lost: 3 with none lost, 2 with one, 1 with two.
inline int StarsFor(int livesLost) { return livesLost <= 0 ? 3 : livesLost == 1 ? 2 : 1; }

}  // namespace keys
