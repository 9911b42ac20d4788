/*
 * Turns held keys, d-pad and stick into single focus steps, presses and a ring drawn round the
 * focused control. Update is the driver: it compares the held direction with the last one, passes
 * a step to the slider or to Move, passes Enter to Press, and places the ring last. EnsureFocus
 * gates Move and Press, so both start from a control found reachable in the same call. The
 * keyMode_ flag decides whether the ring shows and whether a press acts or merely reveals the
 * focus.
 */
#include "platform/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiModule.h"

namespace ty {

namespace {

constexpr float kStickThreshold = 0.5f;
constexpr float kRingMargin = 8.0f;  // pixels round the control

// The casts accept subclasses too. HoldButton and Scrollbar derive straight from Selectable, so
// pedals and scrollbars are skipped.
bool TakesFocus(const Selectable& s) {
    return dynamic_cast<const Button*>(&s) || dynamic_cast<const Toggle*>(&s) || dynamic_cast<const Slider*>(&s);
}

glm::vec2 CentreOf(const Selectable& s) { return RectTransform::ScreenRectOf(s.gameObject()).center(); }

bool AnyKeyDown(std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (Input::GetKeyDown(k)) return true;
    return false;
}

}  // namespace

std::vector<Selectable*> FocusNavigator::Reachable() {
    std::vector<Selectable*> out;
    UiModule* ui = UiModule::Current();
    // Without a UI module or a running engine the list is empty, so EnsureFocus fails and nothing
    // is moved or pressed.
    if (!ui || !Engine::HasCurrent()) return out;
    std::string why;
    for (Selectable* s : FindObjectsOfType<Selectable>())
        if (TakesFocus(*s) && ui->CanTap(s->gameObject(), why)) out.push_back(s);
    return out;
}

bool FocusNavigator::ringShown() const {
    const GameObject* r = ring_.TryGet();
    return r && r->activeSelf();
}

// Reachability is not checked here; in key mode the next Update replaces a control that cannot be
// reached. Null clears the focus.
void FocusNavigator::Focus(Selectable* s) {
    focused_ = s ? Ref<Selectable>(*s) : Ref<Selectable>();
    PlaceRing();
}

// The focused control, or a fresh one when it went away (its panel closed, another opened over
// it). False when nothing on screen takes focus.
bool FocusNavigator::EnsureFocus() {
    const std::vector<Selectable*> reachable = Reachable();
    Selectable* f = focused_.TryGet();
    if (f && std::find(reachable.begin(), reachable.end(), f) != reachable.end()) return true;
    // The callback's answer counts only if it is reachable; a covered control falls through to the
    // preferred list.
    if (Selectable* s = firstFocus ? firstFocus() : nullptr;
        s && std::find(reachable.begin(), reachable.end(), s) != reachable.end()) {
        focused_ = *s;
        return true;
    }
    for (const Ref<Selectable>& p : preferred)
        if (Selectable* s = p.TryGet(); s && std::find(reachable.begin(), reachable.end(), s) != reachable.end()) {
            focused_ = *s;
            return true;
        }
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* s : reachable) {
        const glm::vec2 c = CentreOf(*s);
        // One pixel of height weighs as much as two of width: centres at (100, 700), (400, 700)
        // and (100, 300) score -1300, -1000 and -500, and the lowest wins.
        const float score = c.x - 2.0f * c.y;  // reading order: top rows first, then left
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    focused_ = best ? Ref<Selectable>(*best) : Ref<Selectable>();
    return best != nullptr;
}

// The nearest control in that direction: first those in line with the focused one (their
// extents across the direction overlap, as the button to the right in the same row), nearest
// facing edge first; only when none is in line, the nearest within a 60-degree cone ahead.
bool FocusNavigator::Move(glm::vec2 direction) {
    if (!EnsureFocus()) return false;
    Selectable& from = *focused_;
    const UiRect a = RectTransform::ScreenRectOf(from.gameObject());
    const glm::vec2 c = a.center();
    // The direction must not be zero, since a zero vector has no unit length form; Update calls
    // this only with a held direction.
    const glm::vec2 d = glm::normalize(direction);
    const glm::vec2 across(-d.y, d.x);
    // The extent of a rectangle along an axis.
    auto extent = [](const UiRect& r, glm::vec2 axis) {
        const float p = glm::dot(r.min, axis), q = glm::dot(r.max, axis);
        const float u = glm::dot(glm::vec2(r.min.x, r.max.y), axis), w = glm::dot(glm::vec2(r.max.x, r.min.y), axis);
        return glm::vec2(std::min({p, q, u, w}), std::max({p, q, u, w}));
    };
    const glm::vec2 fromAlong = extent(a, d), fromAcross = extent(a, across);
    Selectable* best = nullptr;
    bool bestInLine = false;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* s : Reachable()) {
        if (s == &from) continue;
        const UiRect r = RectTransform::ScreenRectOf(s->gameObject());
        const glm::vec2 v = r.center() - c;
        const float along = glm::dot(v, d);
        // Drops controls behind the focused one or level with it, within a pixel.
        if (along <= 1.0f) continue;
        const float off = std::fabs(glm::dot(v, across));
        const glm::vec2 toAcross = extent(r, across);
        // The overlap must exceed half a pixel, so rows that merely touch are not in line. Moving
        // right from a control spanning y 100 to 150, one spanning 150 to 200 fails (150 is not
        // below 149.5), while one spanning 140 to 200 passes.
        const bool inLine = toAcross.x < fromAcross.y - 0.5f && toAcross.y > fromAcross.x + 0.5f;
        if (!inLine && (bestInLine || off > along * 1.8f)) continue;
        const float gap = std::max(0.0f, extent(r, d).x - fromAlong.y);
        // In line, the gap decides and the sideways offset only breaks near ties: 100 pixels off
        // cost as much as one pixel of gap. In the cone, straying sideways costs double: 100 ahead
        // and 50 off scores 200.
        const float score = inLine ? gap + 0.01f * off : along + 2.0f * off;
        // The two kinds of score are not comparable, so the first in-line control replaces a cone
        // one whatever its score. After that cone candidates are skipped above.
        if ((inLine && !bestInLine) || score < bestScore) {
            bestScore = score;
            best = s;
            bestInLine = inLine;
        }
    }
    if (!best) return false;
    focused_ = *best;
    return true;
}

bool FocusNavigator::Press() {
    if (!EnsureFocus()) return false;
    Selectable& s = *focused_;
    // Counts as handled, but the slider gets no pointer events.
    if (dynamic_cast<Slider*>(&s)) return true;
    PointerEventData e;
    e.position = e.pressPosition = CentreOf(s);
    // Same order as a real tap, but the handlers are called directly, so the pointer-down count
    // does not change.
    s.OnPointerDown(e);
    s.OnPointerUp(e);
    s.OnPointerClick(e);
    return true;
}

glm::vec2 FocusNavigator::HeldDirection() const {
    glm::vec2 d(0.0f);
    if (Input::GetKey("Up") || Input::GetButton("dpup")) d.y += 1.0f;
    if (Input::GetKey("Down") || Input::GetButton("dpdown")) d.y -= 1.0f;
    if (Input::GetKey("Left") || Input::GetButton("dpleft")) d.x -= 1.0f;
    if (Input::GetKey("Right") || Input::GetButton("dpright")) d.x += 1.0f;
    const float sx = Input::GetAxis("leftx"), sy = Input::GetAxis("lefty");
    if (std::fabs(sx) > kStickThreshold && std::fabs(sx) >= std::fabs(sy)) d.x += sx > 0.0f ? 1.0f : -1.0f;
    else if (std::fabs(sy) > kStickThreshold) d.y += sy > 0.0f ? -1.0f : 1.0f;  // the stick's y points down
    // One axis at a time: the stronger press wins, vertical on a tie.
    if (d.x != 0.0f && d.y != 0.0f) d.x = 0.0f;
    return d;
}

void FocusNavigator::Update() {
    if (Input::lastDevice() == InputDevice::Pointer) keyMode_ = false;
    const glm::vec2 dir = HeldDirection();
    bool step = false;
    // A change of direction, including letting go, restarts the repeat timing; only a change to a
    // non-zero direction steps at once.
    if (dir != heldDir_) {
        heldDir_ = dir;
        heldFor_ = 0.0f;
        nextRepeat_ = repeatDelay;
        step = dir != glm::vec2(0.0f);
    } else if (dir != glm::vec2(0.0f) && nextRepeat_ != std::numeric_limits<float>::max()) {
        heldFor_ += Time::unscaledDeltaTime();
        if (heldFor_ >= nextRepeat_) {
            step = true;
            // Advancing the deadline rather than clearing heldFor_ keeps the rhythm even: with the
            // defaults, steps come at 0, 0.4, 0.55 and 0.7 seconds, at most one a frame.
            nextRepeat_ += repeatInterval;
        }
    }
    if (step) {
        // The first press only shows where the focus is.
        const bool wasShown = keyMode_ && focused_.TryGet();
        keyMode_ = true;
        if (wasShown) {
            Slider* slider = dynamic_cast<Slider*>(focused_.TryGet());
            // Sideways steps change the slider by a tenth of its range, 0.5 for a range of 0 to 5.
            // If EnsureFocus had to pick another control, the step becomes a move instead.
            if (slider && dir.y == 0.0f && EnsureFocus() && focused_.TryGet() == slider)
                slider->SetValue(slider->value() + dir.x * (slider->maxValue() - slider->minValue()) * 0.1f);
            else
                Move(dir);
        } else {
            EnsureFocus();
        }
    }
    if (AnyKeyDown({"Return", "Keypad Enter"}) || Input::GetButtonDown("a")) {
        const bool wasShown = keyMode_ && focused_.TryGet();
        keyMode_ = true;
        if (wasShown) Press();
        else EnsureFocus();
    }
    if (Input::GetKeyDown("Escape") || Input::GetButtonDown("b")) onBack.Invoke();
    // A press or onBack may have closed a panel, so the focus is checked again before the ring is
    // drawn.
    if (keyMode_) EnsureFocus();
    PlaceRing();
}

// A key already held when the navigator wakes (the gas key as the fail screen comes up) is not
// a press: only a fresh one moves the focus.
void FocusNavigator::OnEnable() {
    heldDir_ = HeldDirection();
    heldFor_ = 0.0f;
    // This value marks the held direction as spent: Update skips the repeat branch until the
    // direction changes and sets a real deadline.
    nextRepeat_ = std::numeric_limits<float>::max();
}

// The focus and key mode are kept, so the ring can return on the first Update after enabling.
void FocusNavigator::OnDisable() {
    heldDir_ = glm::vec2(0.0f);
    if (GameObject* r = ring_.TryGet()) r->SetActive(false);
}

void FocusNavigator::PlaceRing() {
    Selectable* f = focused_.TryGet();
    Canvas* canvas = f ? Canvas::RootOf(f->gameObject()) : nullptr;
    GameObject* ring = ring_.TryGet();
    // The ring must be a child of the focused control's root canvas. On another canvas it is
    // destroyed and rebuilt below; with no canvas it is only hidden and kept for reuse.
    if (ring && (!canvas || ring->transform().parent() != &canvas->transform())) {
        ring->SetActive(false);
        if (canvas) {
            Destroy(*ring);
            ring = nullptr;
        }
    }
    if (!canvas || !keyMode_) {
        if (ring) ring->SetActive(false);
        return;
    }
    if (!ring) {
        ring = &canvas->gameObject().CreateChild("FocusRing");
        auto& rt = ring->AddComponent<RectTransform>();
        // Both anchors sit at the canvas's lower left corner, so anchoredPosition is the ring's
        // centre measured from there.
        rt.SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
        auto& img = ring->AddComponent<Image>();
        // The ring lies on top, so it must not catch pointer hits meant for the control.
        img.raycastTarget = false;
        auto sprite = Sprite::Create("focusRing", "shape:outline", glm::vec2(0.0f));
        sprite->border = glm::vec4(18.0f, 5.0f, 0.0f, 0.0f);
        // The colour is read only when a ring is built; a later change to ringColor shows on the
        // next one built.
        sprite->color = ringColor;
        img.sprite = sprite;
        ring_ = *ring;
    }
    ring->SetActive(true);
    ring->transform().SetAsLastSibling();  // above everything else on the canvas
    // The floor prevents division by zero.
    const float scale = std::max(canvas->scaleFactor(), 1e-3f);
    const UiRect r = RectTransform::ScreenRectOf(f->gameObject());
    const UiRect area = canvas->screenRect();
    auto& rt = RectTransform::Of(*ring);
    // Pixels become canvas units, the margin included, so it stays 8 pixels at any scale. At scale
    // 2, with the canvas at the origin, a 200 by 64 control centred at (600, 300) gives position
    // (300, 150) and size (108, 40).
    rt.anchoredPosition = (r.center() - area.min) / scale;
    rt.sizeDelta = (r.size() + glm::vec2(2.0f * kRingMargin)) / scale;
}

}  // namespace ty
