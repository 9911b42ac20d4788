/*
 * Turns a directory and a moment into a screenshot path, counting upwards past names already
 * present.
 */
#include "platform/window/ScreenshotFile.h"

#include <filesystem>
#include <system_error>

namespace ty {

namespace fs = std::filesystem;

std::string ScreenshotFileIn(const std::string& dir, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    std::error_code ec;
    for (int n = 1;; ++n) {
        // The first try carries no number; a second shot within the same second ends in "-2.png".
        const std::string name = std::string("truckyard-") + stamp + (n > 1 ? "-" + std::to_string(n) : "") + ".png";
        const fs::path p = fs::path(dir) / name;
        if (!fs::exists(p, ec)) return p.string();
    }
}

}  // namespace ty
