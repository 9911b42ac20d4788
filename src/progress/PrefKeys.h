#pragma once
// The game's preference keys, declared once each: the key text, the value's type, what a read
// gives while the key is absent, and the one component that writes it. Every read and write goes
// through keys::Read and keys::Write, so no default is repeated where a key is used. (The ad keys
// have a table of their own: ads/AdKeys.h.)
#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/render/RenderQuality.h"
#include "platform/storage/PlayerPrefs.h"

namespace keys {

template <class T>
struct Key {
    const char* name;
    T fallback;          // a read while the key is absent
    const char* writer;  // who writes it
    operator std::string() const { return name; }
};

// A key of a family: the family's text followed by an index or a name.
template <class T>
struct FamilyKey {
    std::string name;
    T fallback;
    operator const std::string&() const { return name; }
};

inline constexpr Key<int> kCoins{"coins", 0, "CashManager"};
inline constexpr Key<int> kSelectedTruck{"selectedtruck", 0, "GarageManager"};
inline constexpr Key<int> kUnlockedLevels{"UnlockedLevels", 0, "GameManager, MainMenu (reward)"};
inline constexpr Key<int> kCurrentLevel{"currentlevel", 0, "LevelManager, GameManager"};
inline constexpr Key<int> kControl{"control", 0, "MainMenu, GameManager"};  // 0 buttons, 1 tilt, 2 wheel
inline constexpr Key<int> kVibration{"vibration", 0, "SoundManager"};        // 1 on, 0 off
inline constexpr Key<float> kMusic{"music", 0.0f, "SoundManager"};           // 0..1, 1.0 at the first menu
inline constexpr Key<float> kSound{"sound", 0.0f, "SoundManager"};
inline constexpr Key<int> kOnceActivated{"onceActivated", 0, "TutorialScript"};  // read by nobody
// Our own (no other part reads them).
inline constexpr Key<int> kHintsOn{"ty.hints", 1, "the settings panel"};  // 0 turns the first-time hints off
inline constexpr Key<int> kGhostOn{"ty.ghost", 1, "the settings panel"};  // 0 hides the best attempt's ghost truck
// 0 turns the renderer's multisampled edges off (the renderer reads it; see RenderQuality.h).
inline constexpr Key<int> kAntiAliasOn{ty::kAntiAliasPrefKey, 1, "the settings panel"};

// "truck" followed by the index in decimal, e.g. "truck12": kTruckUnlocked when owned.
inline FamilyKey<const char*> TruckKey(int index) { return {"truck" + std::to_string(index), ""}; }
inline constexpr const char* kTruckUnlocked = "unlocked";
// Best stars (1..3, by lives left) won on a level; written by the complete screen.
inline FamilyKey<int> StarsKey(int level) { return {std::string("ty.stars").append(std::to_string(level)), 0}; }
// 1 once that first-time hint has been shown.
inline FamilyKey<int> HintKey(const std::string& name) { return {std::string("ty.hint.").append(name), 0}; }

// Stars of a win by lives lost: 3 with none lost, 2 with one, 1 with two.
inline int StarsFor(int livesLost) { return livesLost <= 0 ? 3 : livesLost == 1 ? 2 : 1; }

// --- reads and writes through the table ---

template <class K>
auto Read(const K& key) {
    using T = decltype(key.fallback);
    if constexpr (std::is_same_v<T, int>) return ty::PlayerPrefs::GetInt(key.name, key.fallback);
    else if constexpr (std::is_same_v<T, float>) return ty::PlayerPrefs::GetFloat(key.name, key.fallback);
    else return ty::PlayerPrefs::GetString(key.name, key.fallback);
}

template <class K, class V>
void Write(const K& key, const V& value) {
    using T = decltype(key.fallback);
    if constexpr (std::is_same_v<T, int>) ty::PlayerPrefs::SetInt(key.name, static_cast<int32_t>(value));
    else if constexpr (std::is_same_v<T, float>) ty::PlayerPrefs::SetFloat(key.name, static_cast<float>(value));
    else ty::PlayerPrefs::SetString(key.name, value);
}

}  // namespace keys
