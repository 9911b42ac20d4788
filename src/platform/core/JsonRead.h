#pragma once
// Reading a JSON text from a file we did not write this run (saves, settings, content): every
// failure of the library becomes a reason text instead of an exception, and nesting is bounded
// so neither the reader nor an error message can run out of stack on a hostile file.
#include <string>

#include <nlohmann/json.hpp>

namespace ty {

// Deeper than this is refused; our own files nest a handful of levels.
constexpr int kJsonMaxDepth = 64;

// False with `reason` ("line L, column C: what") when the text is not JSON, is nested deeper
// than `maxDepth`, or holds a number no double can hold.
bool ParseJsonText(const std::string& text, nlohmann::json& out, std::string& reason,
                   int maxDepth = kJsonMaxDepth);

// A value for an error message: its JSON text, cut short past `limit` characters.
std::string JsonExcerpt(const nlohmann::json& value, size_t limit = 60);

}  // namespace ty
