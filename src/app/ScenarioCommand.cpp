/*
 * Turns a whole argument into a number: both parsers fail on overflow or trailing text and then
 * leave the output as it was, so a caller's preset default survives a bad argument.
 */
#include "app/ScenarioCommand.h"

#include <cerrno>
#include <cstdlib>

namespace app {

bool ParseIntStrict(const std::string& s, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || end != s.c_str() + s.size()) return false;
    out = v;
    return true;
}

bool ParseFloatStrict(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    if (errno != 0 || end != s.c_str() + s.size()) return false;
    out = v;
    return true;
}

}  // namespace app
