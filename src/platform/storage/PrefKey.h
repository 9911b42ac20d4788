#pragma once
// A declared preference key: its text, its value type, what a read gives while it is absent, the
// value a first run puts there (when something does), and who writes it. The game's tables of
// keys are lists of these; every read and write goes through Read and Write, so no default stands
// where a key is used.
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/storage/PlayerPrefs.h"

namespace ty::prefs {

template <class T>
struct Key {
    const char* name;
    T fallback;          // a read while the key is absent
    const char* writer;  // who writes it
    // What the first run writes while the key is absent (nothing when unset).
    std::optional<T> firstRun = std::nullopt;
    operator std::string() const { return name; }
};

// A key of a family: the family's text followed by an index or a name.
template <class T>
struct FamilyKey {
    std::string name;
    T fallback;
    operator const std::string&() const { return name; }
};

template <class K>
auto Read(const K& key) {
    using T = decltype(key.fallback);
    if constexpr (std::is_same_v<T, int>) return PlayerPrefs::GetInt(key.name, key.fallback);
    else if constexpr (std::is_same_v<T, float>) return PlayerPrefs::GetFloat(key.name, key.fallback);
    else return PlayerPrefs::GetString(key.name, key.fallback);
}

template <class K, class V>
void Write(const K& key, const V& value) {
    using T = decltype(key.fallback);
    if constexpr (std::is_same_v<T, int>) PlayerPrefs::SetInt(key.name, static_cast<int32_t>(value));
    else if constexpr (std::is_same_v<T, float>) PlayerPrefs::SetFloat(key.name, static_cast<float>(value));
    else PlayerPrefs::SetString(key.name, value);
}

// The stored value, or while the key is absent the value its first run will write: for a reader
// that may come before the writer's first run (the level entered without the menu).
template <class T>
auto ReadOrFirstRun(const Key<T>& key) {
    if (!PlayerPrefs::HasKey(key.name) && key.firstRun) {
        Key<T> first = key;
        first.fallback = *key.firstRun;
        return Read(first);
    }
    return Read(key);
}

// Writes the first-run value while the key is absent; true when it wrote.
template <class T>
bool WriteFirstRun(const Key<T>& key) {
    if (!key.firstRun || PlayerPrefs::HasKey(key.name)) return false;
    Write(key, *key.firstRun);
    return true;
}

}  // namespace ty::prefs
