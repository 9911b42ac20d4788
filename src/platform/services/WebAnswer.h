#pragma once
// What the services read from a web answer: the delay an HTTP Retry-After header asks for, in its
// delta-seconds form. Anything else (an HTTP date, junk, a missing header) gives nullopt and the
// caller's default; very long delays are cut to a day so that time arithmetic stays in range.
#include <chrono>
#include <map>
#include <optional>
#include <string>

namespace ty {

std::optional<std::chrono::seconds> ParseRetryAfter(const std::string& value);
// Looks the header up in lower-case response headers.
std::optional<std::chrono::seconds> RetryAfterOf(const std::map<std::string, std::string>& headers);

}  // namespace ty
