#pragma once
// Numbers as text, the one way the engine writes and reads them (preferences, settings, the
// inspector): the shortest text that reads back to the same value ("0.5", "300", "0.001"), and
// parses that must consume the whole text (no blanks, no trailing junk).
#include <charconv>
#include <string>

namespace ty {

std::string FloatText(float v);
std::string DoubleText(double v);

#ifdef __EMSCRIPTEN__
// The browser build's C++ library reads only integers with from_chars: floating point is its own.
bool ParseWhole(const std::string& t, float& out);
bool ParseWhole(const std::string& t, double& out);
#endif

template <class N>
bool ParseWhole(const std::string& t, N& out) {
    if (t.empty()) return false;
    auto r = std::from_chars(t.data(), t.data() + t.size(), out);
    return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

}  // namespace ty
