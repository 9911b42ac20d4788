/*
 * Formats float and double through one template, each at its own precision, so 0.1f gives "0.1"
 * and not its longer double digits.
 */
#include "platform/core/NumberText.h"

#include <cmath>

namespace ty {

namespace {

template <class F>
std::string ShortestText(F v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace

std::string FloatText(float v) { return ShortestText(v); }
std::string DoubleText(double v) { return ShortestText(v); }

}  // namespace ty
