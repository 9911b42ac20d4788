/*
 * Builds three tappable pictures on a canvas of their own and hands them to a Downloader. Each
 * picture gets its anchor from the ad config, its size from the matching network ad format, and a
 * button that calls an AdsManager method. A truck emblem and two labels are added as children for
 * the built-in look, and the picture is then switched off. The two rectangles share layout and
 * click method and differ in name and configured position.
 */
#include "scenes/HouseAds.h"

#include <string>

#include "ads/AdsManager.h"
#include "ads/Downloader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/services/ads/PrimaryAds.h"
#include "content/AdConfig.h"
#include "scenes/ui/Widgets.h"

namespace scenes {

namespace {

using namespace ui;

// Above every scene canvas; the network's own views draw above this.
constexpr int kHouseAdSortingOrder = 900;

// The config's Native1 and Native2 pass through here too and are read as BannerPos values, so
// their numbering has to agree with that enum for the picture to land on its slot.
glm::vec2 AnchorOf(int position) {
    switch (static_cast<BannerPos>(position)) {
        case BannerPos::TopLeft: return anchor::kTopLeft;
        case BannerPos::TopCenter: return anchor::kTop;
        case BannerPos::TopRight: return anchor::kTopRight;
        case BannerPos::BottomLeft: return anchor::kBottomLeft;
        case BannerPos::BottomCenter: return anchor::kBottom;
        case BannerPos::BottomRight: return anchor::kBottomRight;
    }
    // Reached when the number matches no enumerator, as the cast accepts any int; the picture then
    // goes to the top centre.
    return anchor::kTop;
}

// A small truck made of plain shapes, as the pictures' emblem.
void TruckEmblem(ty::GameObject& parent, glm::vec2 at, float scale) {
    // Offsets, sizes and radii all scale about the emblem's centre, so its proportions hold. At
    // scale 1.6 and centre (0, 30), the box is 83.2 by 48 and sits at (-12.8, 39.6).
    auto part = [&](const char* name, glm::vec2 offset, glm::vec2 size, glm::vec4 colour, float radius) {
        Decal(parent, parent.name() + name, at + offset * scale, size * scale, colour, radius * scale);
    };
    part("Box", {-8.0f, 6.0f}, {52.0f, 30.0f}, color::kWhite, 3.0f);
    part("Cab", {28.0f, 2.0f}, {22.0f, 22.0f}, color::kAmber, 4.0f);
    part("Window", {31.0f, 7.0f}, {11.0f, 8.0f}, color::kNight, 2.0f);
    part("WheelBack", {-20.0f, -13.0f}, {14.0f, 14.0f}, glm::vec4(0.55f, 0.6f, 0.7f, 1.0f), -1.0f);
    part("WheelFront", {26.0f, -13.0f}, {14.0f, 14.0f}, glm::vec4(0.55f, 0.6f, 0.7f, 1.0f), -1.0f);
}

ty::Image& Picture(ty::GameObject& canvas, const std::string& name, int position, ty::ads::AdSize size,
                   bool rectangle, void (AdsManager::*open)()) {
    const glm::vec2 extent(static_cast<float>(size.width), static_cast<float>(size.height));
    ty::Image& image = Box(canvas, name, AnchorOf(position), glm::vec2(0.0f), extent, color::kNight,
                           RoundedSprite(name, 8.0f));
    auto& button = image.gameObject().AddComponent<ty::Button>();
    button.targetGraphic = ty::Ref<ty::Graphic>(&image);
    // The method pointer is captured by value because the listener outlives this call. The manager
    // is looked up on each tap, and a tap without one does nothing.
    button.onClick.AddListener([open] {
        if (AdsManager* ads = AdsManager::Instance.TryGet()) (ads->*open)();
    });
    // The shipped picture: the children go when a downloaded picture takes its place.
    if (rectangle) {
        TruckEmblem(image.gameObject(), {0.0f, 30.0f}, 1.6f);
        Label(image.gameObject(), name + "Title", "MORE TRUCKS", {0.0f, -38.0f}, {230.0f, 40.0f}, 30, color::kAmber, true);
        Label(image.gameObject(), name + "Line", "New rigs wait in the garage", {0.0f, -72.0f}, {230.0f, 26.0f}, 16,
              color::kWhite);
    } else {
        // The banner is low and wide, so the emblem goes to the left at half the rectangle's
        // scale, with the text beside it instead of below.
        TruckEmblem(image.gameObject(), {-118.0f, 0.0f}, 0.8f);
        Label(image.gameObject(), name + "Title", "MORE TRUCKS", {28.0f, 9.0f}, {230.0f, 24.0f}, 20, color::kAmber,
              true);
        Label(image.gameObject(), name + "Line", "New rigs wait in the garage", {28.0f, -12.0f}, {230.0f, 18.0f}, 13,
              color::kWhite);
    }
    // Switched off only after the button and children are in place, so whoever shows it later has
    // just this one object to activate.
    image.gameObject().SetActive(false);
    return image;
}

}  // namespace

void BuildHouseAds(ty::Scene& scene) {
    const content::AdConfig& config = content::Ads();
    ty::GameObject& canvasObject = scene.CreateObject("HouseAds");
    auto& canvas = canvasObject.AddComponent<ty::Canvas>();
    canvas.sortingOrder = kHouseAdSortingOrder;
    canvas.scaleMode = ty::CanvasScaleMode::ScaleWithScreenSize;

    auto& downloader = scene.CreateObject("Downloader").AddComponent<Downloader>();
    // The pictures belong to the canvas object and the Downloader only refers to them, so both
    // have to live in the same scene.
    downloader.Banner = &Picture(canvasObject, "HouseBanner", config.Banner, ty::ads::kBannerSize, false,
                                 &AdsManager::OpenCustomBannerURL);
    downloader.RectImage = &Picture(canvasObject, "HouseRect", config.Native1, ty::ads::kMediumRectangleSize, true,
                                    &AdsManager::OpenCustomRectURL);
    downloader.Rect1Image = &Picture(canvasObject, "HouseRect1", config.Native2, ty::ads::kMediumRectangleSize, true,
                                     &AdsManager::OpenCustomRectURL);
}

}  // namespace scenes
