#pragma once
// The test ads on screen: an overlay canvas above every other, kept across scene loads, with
// one element per ad the networks show. Main thread only; it draws what a snapshot of the
// networks' state lists and turns taps on its buttons into the networks' close and skip.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Object.h"
#include "platform/services/ads/AdSimCore.h"

namespace ty {
class GameObject;
class RectTransform;
class Scene;
class Text;
}  // namespace ty

namespace ty::ads::detail {

enum class VisualKind { Banner, SocialBanner, SocialRect, Interstitial, SocialInterstitial, Rewarded, Video };

struct Visual {
    VisualKind kind = VisualKind::Banner;
    std::pair<uint64_t, uint64_t> key;  // object serial, show number: a new show gets new objects
    AdPosition position = AdPosition::Top;
    AdSize size;
    double elapsed = 0;   // full-screen: seconds on screen
    bool rewarded = false;  // a video on a rewarded placement
    bool paid = false;      // a rewarded ad that has paid
    std::shared_ptr<InterstitialAd::State> primary;  // for the close button
    std::shared_ptr<SocialBanner::State> social;

    bool fullScreen() const { return kind >= VisualKind::Interstitial; }
};

// What is on screen now, from the networks' state (takes the lock).
std::vector<Visual> SnapshotVisuals();

// Screen placement of a view: the anchor (also its pivot) for each of the six positions.
glm::vec2 AnchorOf(AdPosition p);

class AdOverlay {
public:
    // Brings the overlay in line with `visuals`; creates the canvas when it is missing.
    void Sync(const std::vector<Visual>& visuals);
    // Presses the close or skip button of the full-screen ad on top when it is showing (the back
    // key, Enter and the pad's A do what a tap on it would); false when there is none to press.
    bool PressBack();
    // The overlay's root object, or nullptr before the first Sync.
    GameObject* root() const { return root_.TryGet(); }
    // Sort order of the overlay canvas: above every game canvas.
    static constexpr int kSortingOrder = 30000;

private:
    struct Item {
        VisualKind kind;
        Ref<GameObject> go;
        Ref<Text> countdown;
        Ref<RectTransform> progress;
        Ref<GameObject> button;  // close (interstitials) or skip (video)
    };
    void EnsureRoot();
    Item Build(const Visual& v);
    void Update(Item& item, const Visual& v);

    Ref<GameObject> root_, views_, screens_;
    std::map<std::pair<uint64_t, uint64_t>, Item> items_;
};

}  // namespace ty::ads::detail
