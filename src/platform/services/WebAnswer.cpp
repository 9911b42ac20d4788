/*
 * Reads a Retry-After value as whole seconds: blanks at both ends are skipped, and one character
 * that is not a digit rejects the whole value.
 */
#include "platform/services/WebAnswer.h"

namespace ty {

std::optional<std::chrono::seconds> ParseRetryAfter(const std::string& value) {
    constexpr long long kMaxSeconds = 24 * 3600;
    size_t b = value.find_first_not_of(" \t");
    size_t e = value.find_last_not_of(" \t");
    if (b == std::string::npos) return std::nullopt;
    long long s = 0;
    for (size_t i = b; i <= e; ++i) {
        char c = value[i];
        if (c < '0' || c > '9') return std::nullopt;
        // Growth stops at a day, so a long number cannot overflow; "999999" stops at 99999 and
        // returns 86400.
        if (s < kMaxSeconds) s = s * 10 + (c - '0');
    }
    return std::chrono::seconds(s < kMaxSeconds ? s : kMaxSeconds);
}

std::optional<std::chrono::seconds> RetryAfterOf(const std::map<std::string, std::string>& headers) {
    auto it = headers.find("retry-after");
    if (it == headers.end()) return std::nullopt;
    return ParseRetryAfter(it->second);
}

}  // namespace ty
