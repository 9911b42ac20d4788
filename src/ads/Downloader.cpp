/*
 * Fills three scene images with downloaded pictures and switches their game objects on and off.
 * Start begins DownloadCustomAd, which picks the addresses and starts one routine per image. Each
 * routine waits for its request, then for the decoding, and only then touches the image, so until
 * that point the shipped picture stays. Showing and hiding run independently of the downloads.
 */
#include "ads/Downloader.h"

#include "ads/AdKeys.h"
#include "ads/adInitialize.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"
#include "platform/core/Log.h"
#include "platform/net/PictureDecode.h"
#include "platform/net/WebRequest.h"
#include "platform/render/TextureLibrary.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

namespace {

// Switches the whole game object, so the image's children go with it; an unassigned or destroyed
// image is skipped.
void SetShown(const ty::Ref<ty::Image>& image, bool shown) {
    if (ty::Image* i = image.TryGet()) i->gameObject().SetActive(shown);
}

}  // namespace

void Downloader::Start() { DownloadCustomAd(); }

void Downloader::ShowCustomBanner() { SetShown(Banner, true); }
void Downloader::HideCustombanner() { SetShown(Banner, false); }
void Downloader::ShowCustomrect() { SetShown(RectImage, true); }
void Downloader::HideCustomRect() { SetShown(RectImage, false); }
void Downloader::ShowCustomrect1() { SetShown(Rect1Image, true); }
void Downloader::HideCustomRect1() { SetShown(Rect1Image, false); }

void Downloader::DownloadCustomAd() {
    // Without a settings component the stored addresses are used, as outside test mode.
    if (adInitialize::Instance && adInitialize::Instance->Test_ads) {
        const std::string url = adInitialize::Instance->defaultImageUrl;
        // Download takes the address by value, so each routine keeps its own copy after this
        // function has returned.
        StartRoutine(Download(url, Banner), "Download");
        StartRoutine(Download(url, RectImage), "Download");
        StartRoutine(Download(url, Rect1Image), "Download");
        return;
    }
    StartRoutine(Download(ty::PlayerPrefs::GetString(adkeys::kBannerUrl), Banner), "Download");
    // Both rectangles read the same stored address, yet each makes its own request.
    StartRoutine(Download(ty::PlayerPrefs::GetString(adkeys::kRectUrl), RectImage), "Download");
    StartRoutine(Download(ty::PlayerPrefs::GetString(adkeys::kRectUrl), Rect1Image), "Download");
}

// A failed or refused download keeps the picture the image has; an unassigned image or an empty
// address downloads nothing.
ty::Routine Downloader::Download(std::string url, ty::Ref<ty::Image> Image1) {
    if (!Image1 || url.empty()) co_return;
    auto request = ty::net::WebRequest::Get(url);
    co_await request->Wait();
    const ty::net::WebResult& result = request->result();
    if (!result.ok()) {
        // The error text wins when there is one; a plain 404 with no text is logged as "HTTP 404".
        ty::Log::Warning("house ad " + url + " not downloaded: " +
                         (result.error.empty() ? "HTTP " + std::to_string(result.status) : result.error));
        co_return;
    }
    // Checked again because the image may have been destroyed during the wait.
    if (!Image1) co_return;
    // Built from the object's name and not the address, so two images with one address get
    // separate entries as long as their names differ.
    const std::string key = "house:" + Image1->gameObject().name();
    // Decoded off the main thread: a picture that costs seconds must not freeze the game.
    auto decode = ty::net::PictureDecode::Start(result.body, key);
    // Named, not a temporary of the co_await: GCC 12 destroys a temporary lambda there twice.
    const ty::WaitUntil decoded([decode] { return decode->Finished(); });
    co_await decoded;
    const std::shared_ptr<ty::Texture>& texture = decode->texture();
    if (!texture) {
        ty::Log::Warning("house ad " + url + " refused: " + decode->error());
        co_return;
    }
    // Taken after the last wait: nothing suspends from here on, so the plain pointer can be used
    // to the end.
    ty::Image* image = Image1.TryGet();
    if (!image) co_return;
    ty::TextureLibrary::Add(key, texture);
    const glm::vec2 size(static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    auto sprite = ty::Sprite::Create(key, key, size);
    // Covers the full picture: 320 by 50 pixels gives (0, 0, 320, 50).
    sprite->rect = glm::vec4(0.0f, 0.0f, size.x, size.y);
    image->sprite = sprite;
    // Opaque white, so a tint or transparency set for the earlier picture does not carry over.
    image->color = glm::vec4(1.0f);
    // The shipped picture's caption belongs to it, not to the downloaded one.
    for (ty::Transform* child : image->transform().children()) child->gameObject().SetActive(false);
    ty::Log::Info("house ad " + url + " shown in " + image->gameObject().name());
}

// Members are registered under their exact spelling, uneven capitals included; a lookup by string
// depends on it.
TY_REFLECT(Downloader) {
    r.Instance(&Downloader::Instance);
    r.Field("Banner", &Downloader::Banner);
    r.Field("RectImage", &Downloader::RectImage);
    r.Field("Rect1Image", &Downloader::Rect1Image);
    r.Op("ShowCustomBanner", &Downloader::ShowCustomBanner);
    r.Op("HideCustombanner", &Downloader::HideCustombanner);
    r.Op("ShowCustomrect", &Downloader::ShowCustomrect);
    r.Op("HideCustomRect", &Downloader::HideCustomRect);
    r.Op("ShowCustomrect1", &Downloader::ShowCustomrect1);
    r.Op("HideCustomRect1", &Downloader::HideCustomRect1);
    r.Op("DownloadCustomAd", &Downloader::DownloadCustomAd);
}
