/*
 * Draws test ads above the game from a list of Visual records. Sync is the way in: it makes sure
 * the canvas exists, builds objects for keys it has not seen, updates every listed ad and destroys
 * those no longer listed. Between calls items_ holds handles by key, and they are checked before
 * use because their objects can be destroyed elsewhere. Buttons remove nothing here; they report
 * the tap through the Tap functions, and the ad goes when a later Sync no longer lists it.
 */
#include "platform/services/ads/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetKit.h"

namespace ty::ads::detail {

namespace {

const glm::vec4 kPaper{0.97f, 0.97f, 0.98f, 1.0f};
const glm::vec4 kInk{0.13f, 0.15f, 0.2f, 1.0f};
const glm::vec4 kGrey{0.42f, 0.45f, 0.5f, 1.0f};
const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kShade{0.05f, 0.06f, 0.09f, 0.97f};
const glm::vec4 kPrimaryAccent{0.16f, 0.42f, 0.9f, 1.0f};
const glm::vec4 kSocialAccent{0.09f, 0.47f, 0.95f, 1.0f};
const glm::vec4 kVideoAccent{0.52f, 0.27f, 0.82f, 1.0f};
const glm::vec4 kRewardAccent{0.13f, 0.62f, 0.36f, 1.0f};

const AdSize kSocialBannerSize{320, 50};
const AdSize kSocialRectSize{300, 250};

// The kit's builders; an ad's view lets taps through unless it says otherwise.
using ui::Fill;
using ui::Pinned;

Image& Paint(GameObject& go, glm::vec4 colour, std::shared_ptr<Sprite> sprite = nullptr, bool blocks = false) {
    return ui::Paint(go, colour, std::move(sprite), blocks);
}

// Takes bold before align, the reverse of the kit's Label, so that align can default to centred.
Text& Label(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
            const std::string& text, int fontSize, glm::vec4 colour, bool bold,
            TextAnchor align = TextAnchor::MiddleCenter) {
    return ui::Label(parent, name, anchor, offset, size, text, fontSize, colour, align, bold);
}

std::shared_ptr<Sprite> Rounded(float radius) { return ui::RoundedSprite("ad-rounded", radius); }

// The escaped bytes are the UTF-8 multiplication sign, so a 320 by 50 size reads "320 × 50".
std::string SizeText(AdSize s) { return std::to_string(s.width) + " \xC3\x97 " + std::to_string(s.height); }

// A banner or rectangle: a light card with an accent outline and the "Test ad" label. Views let
// taps through, so they never stand between the player and a control underneath.
GameObject& ViewCard(GameObject& parent, const std::string& name, glm::vec2 anchor, AdSize size, glm::vec4 accent,
                     const std::string& network) {
    const glm::vec2 sz(static_cast<float>(size.width), static_cast<float>(size.height));
    GameObject& card = Pinned(parent, name, anchor, glm::vec2(0.0f), sz);
    Paint(card, kPaper);
    Paint(Fill(card, "Outline"), accent, ui::OutlineSprite("ad-outline", 3.0f, 2.0f));
    // A low card has no room for two lines, so the badge goes left and the details right. At 320
    // by 50 the badge is 92 by 34 and the details 200 by 38; a 300 by 250 card stacks both texts
    // around its centre instead.
    if (sz.y < 100.0f) {
        GameObject& badge = Pinned(card, "Badge", {0.0f, 0.5f}, {8.0f, 0.0f}, {92.0f, sz.y - 16.0f});
        Paint(badge, accent, Rounded(6.0f));
        Label(badge, "Label", {0.5f, 0.5f}, {0.0f, 0.0f}, {84.0f, sz.y - 20.0f}, "Test ad", 18, kWhite, true);
        Label(card, "Info", {1.0f, 0.5f}, {-10.0f, 0.0f}, {sz.x - 120.0f, sz.y - 12.0f},
              network + "  " + SizeText(size), 15, kGrey, false, TextAnchor::MiddleRight);
    } else {
        Label(card, "Label", {0.5f, 0.5f}, {0.0f, 18.0f}, {sz.x - 24.0f, 56.0f}, "Test ad", 40, accent, true);
        Label(card, "Info", {0.5f, 0.5f}, {0.0f, -30.0f}, {sz.x - 24.0f, 30.0f}, network + "  " + SizeText(size), 18,
              kGrey, false);
    }
    return card;
}

// Object name, caption and colour of a full-screen ad. The pointers refer to string literals, so
// copies of the struct stay valid.
struct ScreenLook {
    const char* name;
    const char* caption;
    glm::vec4 accent;
};

// The default stands for the plain interstitial, since Build returns for the banner and rectangle
// kinds before it asks. A rewarded Video changes only its caption and keeps the video's name and
// colour.
ScreenLook LookOf(const Visual& v) {
    switch (v.kind) {
        case VisualKind::SocialInterstitial: return {"TestSocialInterstitial", "Social interstitial", kSocialAccent};
        case VisualKind::Rewarded: return {"TestAdRewarded", "Rewarded video", kRewardAccent};
        case VisualKind::Video:
            return {"TestAdVideo", v.rewarded ? "Rewarded video" : "Video", kVideoAccent};
        default: return {"TestAdInterstitial", "Interstitial", kPrimaryAccent};
    }
}

// Meaningful for the timed kinds only. Update asks for it just when a countdown exists, and Build
// makes one for Rewarded and Video alone.
double LengthOf(const Visual& v) { return v.kind == VisualKind::Rewarded ? kRewardedLength : kVideoLength; }

}  // namespace

// The position as a fraction of the parent, x from left to right and y from bottom to top, so
// BottomRight is {1, 0}. The same value serves as a banner's pivot in Update.
glm::vec2 AnchorOf(AdPosition p) {
    switch (p) {
        case AdPosition::Top: return {0.5f, 1.0f};
        case AdPosition::Bottom: return {0.5f, 0.0f};
        case AdPosition::TopLeft: return {0.0f, 1.0f};
        case AdPosition::TopRight: return {1.0f, 1.0f};
        case AdPosition::BottomLeft: return {0.0f, 0.0f};
        case AdPosition::BottomRight: return {1.0f, 0.0f};
    }
    // Reached for a value that no case names; it falls back to the top centre.
    return {0.5f, 1.0f};
}

// Keeps the canvas only while the root and both layers are alive. If one is gone, everything is
// built anew, and items_ is emptied because its handles belong to the old tree; Sync then finds no
// entry for its keys and builds each ad again.
void AdOverlay::EnsureRoot() {
    if (root_ && views_ && screens_) return;
    if (GameObject* old = root_.TryGet()) Destroy(*old);
    items_.clear();
    GameObject& root = SceneManager::PersistentScene().CreateObject("AdsOverlay");
    DontDestroyOnLoad(root);
    auto& canvas = root.AddComponent<Canvas>();
    canvas.sortingOrder = kSortingOrder;
    // Laid out like the game's own canvases: the 1280 x 720 reference always fits the screen.
    canvas.scaleMode = CanvasScaleMode::ExpandWithScreenSize;
    root_ = &root;
    views_ = &Fill(root, "AdViews");
    screens_ = &Fill(root, "AdScreens");  // later sibling: above the views
}

// Creates the objects for one ad and returns handles to them. The view kinds return early with
// only go set, so they have no button, bar or countdown. Texts and states that depend on time are
// left at their start values, which Update corrects right afterwards in the same Sync.
AdOverlay::Item AdOverlay::Build(const Visual& v) {
    Item item{v.kind, nullptr, nullptr, nullptr, nullptr};
    switch (v.kind) {
        case VisualKind::Banner:
            // The limit of 100 is the one ViewCard uses to choose its layout; change both
            // together, or a card's name and look will disagree.
            item.go = &ViewCard(*views_, v.size.height < 100 ? "TestAdBanner" : "TestAdRect", AnchorOf(v.position), v.size,
                                kPrimaryAccent, "Primary");
            return item;
        // Both social views have a fixed size and place; v.size and v.position are not read for
        // them.
        case VisualKind::SocialBanner:
            item.go = &ViewCard(*views_, "TestSocialBanner", {0.5f, 1.0f}, kSocialBannerSize, kSocialAccent, "Social");
            return item;
        case VisualKind::SocialRect:
            item.go = &ViewCard(*views_, "TestSocialRect", {0.5f, 0.5f}, kSocialRectSize, kSocialAccent, "Social");
            return item;
        default: break;
    }
    const ScreenLook look = LookOf(v);
    // The shade takes every press: nothing of the game underneath is reachable.
    GameObject& screen = Fill(*screens_, look.name);
    Paint(screen, kShade, nullptr, true);
    item.go = &screen;
    GameObject& card = Pinned(screen, "Card", {0.5f, 0.5f}, {0.0f, 30.0f}, {720.0f, 405.0f});
    Paint(card, look.accent, Rounded(18.0f));
    Label(card, "Label", {0.5f, 0.5f}, {0.0f, 40.0f}, {640.0f, 110.0f}, "Test ad", 88, kWhite, true);
    Label(card, "Caption", {0.5f, 0.5f}, {0.0f, -50.0f}, {640.0f, 48.0f}, look.caption, 34, kWhite, false);

    const bool timed = v.kind == VisualKind::Rewarded || v.kind == VisualKind::Video;
    if (timed) {
        GameObject& track = Pinned(screen, "Progress", {0.5f, 0.5f}, {0.0f, -200.0f}, {720.0f, 12.0f});
        Paint(track, {1.0f, 1.0f, 1.0f, 0.18f}, Rounded(6.0f));
        // Grows from the left (the painter fills only textured images; this one is a shape).
        GameObject& fill = Fill(track, "Fill");
        Paint(fill, look.accent, Rounded(6.0f));
        item.progress = fill.GetComponent<RectTransform>();
        // With its right anchor on the track's left edge the bar starts empty; Update moves the
        // anchor by the share of time elapsed.
        item.progress->anchorMax.x = 0.0f;
        item.countdown = &Label(screen, "Countdown", {0.5f, 0.5f}, {0.0f, -250.0f}, {720.0f, 44.0f}, "", 30, kWhite,
                                false);
    }
    // Rewarded gets neither button, so its handle stays empty and PressBack passes over it.
    if (v.kind == VisualKind::Video) {
        GameObject& skip = Pinned(screen, "AdSkipButton", {1.0f, 0.0f}, {-32.0f, 32.0f}, {180.0f, 64.0f});
        // The last argument makes the face take taps; with the default of Paint they would go
        // through to the shade.
        Image& face = Paint(skip, {1.0f, 1.0f, 1.0f, 0.92f}, Rounded(14.0f), true);
        auto& button = skip.AddComponent<Button>();
        button.targetGraphic = &face;
        button.onClick.AddListener([] { TapSkipVideo(); });
        Label(skip, "Text", {0.5f, 0.5f}, {0.0f, 0.0f}, {160.0f, 52.0f}, "Skip \xE2\x96\xB6", 28, kInk, true);
        item.button = &skip;
    } else if (v.kind == VisualKind::Interstitial || v.kind == VisualKind::SocialInterstitial) {
        GameObject& close = Pinned(screen, "AdCloseButton", {1.0f, 1.0f}, {-24.0f, -24.0f}, {72.0f, 72.0f});
        Image& face = Paint(close, {1.0f, 1.0f, 1.0f, 0.92f}, ui::CircleSprite("ad-circle"), true);
        auto& button = close.AddComponent<Button>();
        button.targetGraphic = &face;
        // Copied because the listener outlives v, which belongs to the list given to Sync;
        // capturing the reference would leave it dangling. The listener reports to whichever of
        // the two is set.
        auto primary = v.primary;
        auto social = v.social;
        button.onClick.AddListener([primary, social] {
            if (primary) TapClosePrimary(primary);
            if (social) TapCloseSocial(social);
        });
        Label(close, "Text", {0.5f, 0.5f}, {0.0f, 2.0f}, {56.0f, 56.0f}, "X", 34, kInk, true);
        close.SetActive(false);  // comes after a second
        item.button = &close;
    }
    return item;
}

// Goes through items_ from the largest key down and presses the first button that is visible, by
// the same listeners as a tap. A close button still waiting for its delay is skipped, so back has
// no effect on that ad yet. It returns right after the press, without touching the iterator again,
// and false means no button was pressed.
bool AdOverlay::PressBack() {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        GameObject* button = it->second.button.TryGet();
        if (!button || !button->activeInHierarchy()) continue;
        if (auto* b = button->GetComponent<Button>()) {
            b->onClick.Invoke();
            return true;
        }
    }
    return false;
}

void AdOverlay::Update(Item& item, const Visual& v) {
    GameObject* go = item.go.TryGet();
    if (!go) return;
    // A banner may change position under the same key, so it is moved rather than rebuilt. Anchor
    // and pivot must be equal to keep the card flush with the edge: for Bottom, {0.5, 0} puts the
    // card's bottom centre on the parent's.
    if (v.kind == VisualKind::Banner) {
        auto* rt = go->GetComponent<RectTransform>();
        const glm::vec2 a = AnchorOf(v.position);
        rt->SetAnchors(a, a);
        rt->pivot = a;
    }
    // The small tolerance lets a sum of frame times that ends a hair short still count: with a
    // delay of 1 s, 0.9999995 is enough. The button is only ever switched on here.
    if (v.kind == VisualKind::Interstitial || v.kind == VisualKind::SocialInterstitial)
        if (GameObject* b = item.button.TryGet(); b && v.elapsed + 1e-6 >= kCloseButtonDelay && !b->activeSelf())
            b->SetActive(true);
    if (Text* t = item.countdown.TryGet()) {
        const double length = LengthOf(v);
        // Rounds up, so 4.2 s left shows 5 and 0 appears only at the end. Taking off the tolerance
        // first keeps 4.0000003 at 4 instead of 5, and time past the end stays at 0.
        const int left = static_cast<int>(std::ceil(std::max(0.0, length - v.elapsed) - 1e-6));
        if (v.kind == VisualKind::Rewarded)
            t->text = v.paid ? "Reward earned" : "Reward in " + std::to_string(left) + " s";
        else
            t->text = "Video ends in " + std::to_string(left) + " s";
        // The share is clamped, so 2.5 s of a 10 s length gives 0.25 and a late frame past the end
        // leaves the bar full.
        if (RectTransform* p = item.progress.TryGet())
            p->anchorMax.x = static_cast<float>(std::clamp(v.elapsed / length, 0.0, 1.0));
    }
}

void AdOverlay::Sync(const std::vector<Visual>& visuals) {
    EnsureRoot();
    std::set<std::pair<uint64_t, uint64_t>> wanted;
    for (const Visual& v : visuals) {
        wanted.insert(v.key);
        auto it = items_.find(v.key);
        // An entry whose object was destroyed elsewhere is built again too. This needs
        // insert_or_assign, as a plain insert would keep the dead entry.
        if (it == items_.end() || !it->second.go) it = items_.insert_or_assign(v.key, Build(v)).first;
        Update(it->second, v);
    }
    // Erasing gives back the next entry, so the iterator is advanced by hand only for the ads that
    // stay.
    for (auto it = items_.begin(); it != items_.end();) {
        if (wanted.count(it->first)) {
            ++it;
            continue;
        }
        if (GameObject* go = it->second.go.TryGet()) {
            go->SetActive(false);  // gone from the screen now; freed at the end of the frame
            Destroy(*go);
        }
        it = items_.erase(it);
    }
}

}  // namespace ty::ads::detail
