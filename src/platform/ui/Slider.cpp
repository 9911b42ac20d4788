/*
 * Maps a pointer position to a share of the sliding area, that share to a value in the range, and
 * the value back to fill and handle anchors. Each change of value or range goes through Set, which
 * stores and redraws before notifying, so a listener reads the new state.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace ty {

namespace {

int AxisOf(SliderDirection d) {
    return (d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft) ? 0 : 1;
}
bool IsReversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}

}  // namespace

float Slider::Clamp(float v) const {
    // The bounds may be given in descending order, but clamp requires the lower one first.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    if (std::isnan(v)) return;  // a NaN would stick and poison every later computation
    v = Clamp(v);
    bool changed = v != value_;
    value_ = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::SetMinValue(float v) {
    // The value is clamped to the range as it stands now, so setting both bounds can notify twice.
    // From 0..1 with value 0, a minimum of 5 gives the range 1..5 and value 1; a maximum of 10
    // then gives value 5.
    min_ = v;
    Set(value_, true);
}
void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
}
void Slider::SetWholeNumbers(bool w) {
    wholeNumbers_ = w;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    if (max_ == min_) return 0.0f;
    // Also works for a descending range: from 10 to 0, value 7.5 gives -2.5 / -10 = 0.25.
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) { SetValue(min_ + (max_ - min_) * n); }

void Slider::OnPointerDown(const PointerEventData& e) {
    grabOffset_ = glm::vec2(0.0f);
    if (RectTransform* h = handleRect.TryGet()) {
        UiRect hr = h->screenRect();
        if (hr.Contains(e.position)) grabOffset_ = e.position - hr.center();
    }
    UpdateDrag(e.position);
}

void Slider::OnDrag(const PointerEventData& e) { UpdateDrag(e.position); }

void Slider::UpdateDrag(glm::vec2 p) {
    // The handle travels across its parent's rectangle (the sliding area).
    UiRect area = RectTransform::ScreenRectOf(gameObject());
    if (RectTransform* h = handleRect.TryGet())
        if (Transform* parent = h->transform().parent())
            area = RectTransform::ScreenRectOf(parent->gameObject());
    int axis = AxisOf(direction);
    float length = area.size()[axis];
    if (length <= 0.0f) return;
    // In an area from 100 to 300, a point at 150 gives 0.25, or 0.75 once reversed.
    float t = std::clamp(((p - grabOffset_)[axis] - area.min[axis]) / length, 0.0f, 1.0f);
    if (IsReversed(direction)) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::UpdateVisuals() {
    int axis = AxisOf(direction);
    bool rev = IsReversed(direction);
    float n = normalizedValue();
    if (RectTransform* f = fillRect.TryGet()) {
        // The fill stays attached to the end where the value is lowest: at 0.25 it covers 0 to
        // 0.25, or 0.75 to 1 when reversed.
        f->anchorMin[axis] = rev ? 1.0f - n : 0.0f;
        f->anchorMax[axis] = rev ? 1.0f : n;
    }
    if (RectTransform* h = handleRect.TryGet()) {
        h->anchorMin[axis] = rev ? 1.0f - n : n;
        // With both anchors at one point, the handle's length along this axis comes from its
        // sizeDelta alone.
        h->anchorMax[axis] = h->anchorMin[axis];
    }
}

}  // namespace ty
