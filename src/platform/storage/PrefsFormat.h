#pragma once
// The preference file's format: the store's values to the file's text and back, with its format
// name, version and checksum.
//
// File layout (JSON):
//   { "format": "truckyard-prefs", "version": 1, "checksum": "fnv1a64:<16 hex digits>",
//     "values": [ { "key": K, "type": "int"|"float"|"string", "value": V }, ... ] }
// Keys and texts that are not valid UTF-8 (JSON cannot hold them) are written as "key_hex" /
// "value_hex". Non-finite floats are written as the texts "nan", "inf", "-inf". The checksum
// covers a binary canonical form of the values (not the JSON text), so reformatting the file
// does not break it but any change of a key, type or value does. A file changed by hand (its
// checksum missing or not matching) still loads when it passes every other check: the checksum
// tells that it was edited, it does not make the file damaged.
#include <map>
#include <string>

#include "platform/storage/PlayerPrefs.h"

namespace ty::prefs {

using Values = std::map<std::string, PrefStore::Value>;

std::string Serialise(const Values& values);
// False with a reason when the text is not a sound preferences file; `out` is set only on success.
// `edited` (when given) tells whether the checksum was missing or did not match the values.
bool Parse(const std::string& text, Values& out, std::string& reason, bool* edited = nullptr);

}  // namespace ty::prefs
