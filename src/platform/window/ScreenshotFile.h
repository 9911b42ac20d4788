#pragma once
// Where F12 puts its screenshot: the user's pictures directory (UserPicturesDir), else the data
// directory, in a file named by the local time: truckyard-2026-12-24_03-55-12.png (-2, -3, ... when that name is taken).
#include <ctime>
#include <string>

namespace ty {

// A free file name in `dir` for a screenshot taken at `when`.
std::string ScreenshotFileIn(const std::string& dir, std::time_t when);

}  // namespace ty
