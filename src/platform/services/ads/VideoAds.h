#pragma once
// The video ad network (simulated on a desktop): initialise with a game id and a test flag,
// readiness and showing on the default placement, and a named placement shown with a result
// callback. Windowed, the video plays with a Skip button (skipped) or to its end (finished);
// headless it finishes by itself after its length. The result callback runs on the network's
// own thread, like the real SDK's; callers bring it onto the main thread themselves.
#include <functional>
#include <string>

namespace ty::ads {

enum class ShowResult { Failed, Skipped, Finished };
// "Failed", "Skipped", "Finished": the names the network reports.
std::string ResultName(ShowResult r);

class VideoAds {
public:
    static bool isInitialized();
    static void Initialize(const std::string& gameId, bool testMode);
    static bool IsReady();                                // the default placement
    static bool IsReady(const std::string& placementId);
    static void Show();                                   // the default placement, no result
    static void Show(const std::string& placementId, std::function<void(ShowResult)> result);
    static constexpr const char* kDefaultPlacement = "video";
};

}  // namespace ty::ads
