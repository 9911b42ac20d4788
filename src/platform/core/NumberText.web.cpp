// The browser build's C++ library has no floating-point to_chars/from_chars: the same texts are
// made from printf's digits (the fewest that read back to the same value) and read with strtod,
// under the rules from_chars keeps (no blanks, no sign '+', no hex, nothing left over).
#include <cerrno>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/NumberText.h"

namespace ty {

namespace {

template <class F>
F ReadBack(const char* text) {
    if constexpr (sizeof(F) == sizeof(float)) return std::strtof(text, nullptr);
    else return std::strtod(text, nullptr);
}

// The shortest round-trip text, fixed or scientific whichever is shorter (fixed on a tie), the
// way to_chars writes it: "300", "0.001", "1e+20", "1.5e-07".
template <class F>
std::string ShortestText(F v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    if (v == 0) return std::signbit(v) ? "-0" : "0";
    char buf[64];
    int precision = 1;
    for (; precision < 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*e", precision - 1, static_cast<double>(v));
        if (ReadBack<F>(buf) == v) break;
    }
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, static_cast<double>(v));
    // buf: [-]d[.ddd]e±XX
    std::string s = buf;
    const bool negative = s[0] == '-';
    if (negative) s.erase(0, 1);
    const size_t e = s.find('e');
    const int exponent = std::atoi(s.c_str() + e + 1);
    std::string digits = s.substr(0, 1) + (e > 1 ? s.substr(2, e - 2) : "");
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string sci = digits.substr(0, 1);
    if (digits.size() > 1) sci += "." + digits.substr(1);
    char exp[8];
    std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    sci += exp;

    std::string fixed;
    const int n = static_cast<int>(digits.size());
    if (exponent >= n - 1) {
        fixed = digits + std::string(static_cast<size_t>(exponent - (n - 1)), '0');
    } else if (exponent >= 0) {
        fixed = digits.substr(0, static_cast<size_t>(exponent + 1)) + "." + digits.substr(static_cast<size_t>(exponent + 1));
    } else {
        fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    const std::string& pick = fixed.size() <= sci.size() ? fixed : sci;
    return negative ? "-" + pick : pick;
}

template <class F>
bool ParseFloating(const std::string& t, F& out) {
    if (t.empty()) return false;
    const size_t start = t[0] == '-' ? 1 : 0;
    if (start >= t.size() || !(std::isdigit(static_cast<unsigned char>(t[start])) || t[start] == '.' ||
                               t[start] == 'i' || t[start] == 'I' || t[start] == 'n' || t[start] == 'N'))
        return false;
    if (t.find_first_of("xX") != std::string::npos) return false;
    errno = 0;
    char* end = nullptr;
    F v;
    if constexpr (sizeof(F) == sizeof(float)) v = std::strtof(t.c_str(), &end);
    else v = std::strtod(t.c_str(), &end);
    if (end != t.c_str() + t.size()) return false;
    if (errno == ERANGE && std::isinf(v)) return false;  // from_chars: out of range
    out = v;
    return true;
}

}  // namespace

std::string FloatText(float v) { return ShortestText(v); }
std::string DoubleText(double v) { return ShortestText(v); }

bool ParseWhole(const std::string& t, float& out) { return ParseFloating(t, out); }
bool ParseWhole(const std::string& t, double& out) { return ParseFloating(t, out); }

}  // namespace ty
