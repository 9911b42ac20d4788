#pragma once
// House ads: the game's own pictures shown in place of a banner or rectangle that has not
// loaded. Owns the three house images of its scene, shows and hides them for the slots, and
// replaces their pictures with the ones downloaded from the stored addresses.
#include <string>

#include "ads/KeepAcrossLoads.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ty {
class Image;
}

class Downloader : public ty::Component {
public:
    // Registered on first read, from the loaded scenes; lives as long as its scene.
    static inline FoundInstance<Downloader, false> Instance;

    ty::Ref<ty::Image> Banner;
    ty::Ref<ty::Image> RectImage;
    ty::Ref<ty::Image> Rect1Image;
    // In test mode every house picture is the default image; the ad settings store sets this at
    // its creation (empty outside test mode), since test mode is fixed for the run.
    static inline std::string testModeImageUrl;

    // Each scene's house pictures are fetched anew at its first frame.
    void Start() override;

    void ShowCustomBanner();
    void HideCustombanner();
    void ShowCustomrect();
    void HideCustomRect();
    void ShowCustomrect1();
    void HideCustomRect1();
    void DownloadCustomAd();

private:
    ty::Routine Download(std::string url, ty::Ref<ty::Image> Image1);
};
