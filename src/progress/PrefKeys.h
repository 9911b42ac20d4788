#pragma once
// The game's preference keys, declared once each: the key text, the value's type, what a read
// gives while the key is absent, the one component that writes it, and what its first run writes.
// Every read and write goes through keys::Read and keys::Write, so no default is repeated where a
// key is used. (The ad keys are declared the same way in ads/AdKeys.h.)
#include <string>

#include "platform/render/RenderQuality.h"
#include "platform/storage/PrefKey.h"

namespace keys {

using ty::prefs::FamilyKey;
using ty::prefs::Key;
using ty::prefs::Read;
using ty::prefs::ReadOrFirstRun;
using ty::prefs::Write;
using ty::prefs::WriteFirstRun;

inline constexpr Key<int> kCoins{"coins", 0, "CashManager"};
inline constexpr Key<int> kSelectedTruck{"selectedtruck", 0, "GarageManager"};
inline constexpr Key<int> kUnlockedLevels{"UnlockedLevels", 0, "Progress"};
inline constexpr Key<int> kCurrentLevel{"currentlevel", 0, "Progress"};
inline constexpr Key<int> kControl{"control", 0, "MainMenu, GameManager"};  // 0 buttons, 1 tilt, 2 wheel
inline constexpr Key<int> kVibration{"vibration", 0, "SoundManager"};        // 1 on, 0 off
// 0..1; the first menu start writes full volume.
inline constexpr Key<float> kMusic{"music", 0.0f, "SoundManager", 1.0f};
inline constexpr Key<float> kSound{"sound", 0.0f, "SoundManager", 1.0f};
inline constexpr Key<int> kOnceActivated{"onceActivated", 0, "TutorialScript"};  // read by nobody
// Our own (no other part reads them).
inline constexpr Key<int> kHintsOn{"ty.hints", 1, "the settings panel"};  // 0 turns the first-time hints off
inline constexpr Key<int> kGhostOn{"ty.ghost", 1, "the settings panel"};  // 0 hides the best attempt's ghost truck
// 0 turns the renderer's multisampled edges off (the renderer declares and reads it).
inline constexpr Key<int> kAntiAliasOn = ty::kAntiAliasPref;

// "truck" followed by the index in decimal, e.g. "truck12": kTruckUnlocked when owned.
inline FamilyKey<const char*> TruckKey(int index) { return {"truck" + std::to_string(index), ""}; }
inline constexpr const char* kTruckUnlocked = "unlocked";
// Best stars (1..3, by lives left) won on a level; written by Progress.
inline FamilyKey<int> StarsKey(int level) { return {std::string("ty.stars").append(std::to_string(level)), 0}; }
// 1 once that first-time hint has been shown.
inline FamilyKey<int> HintKey(const std::string& name) { return {std::string("ty.hint.").append(name), 0}; }

}  // namespace keys
