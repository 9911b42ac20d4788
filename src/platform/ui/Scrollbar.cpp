/*
 * Turns a pointer position along the track into a value, and the value back into handle anchors.
 * Presses, drags and value setters all end in Set, which stores the value and moves the handle
 * before it notifies, so listeners see both up to date. The handle takes up its own share of the
 * track, which leaves 1 - size for travel in both directions of the conversion.
 */
#include "platform/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace ty {

namespace {

int AxisOf(ScrollbarDirection d) {
    return (d == ScrollbarDirection::LeftToRight || d == ScrollbarDirection::RightToLeft) ? 0 : 1;
}
bool IsReversed(ScrollbarDirection d) {
    return d == ScrollbarDirection::RightToLeft || d == ScrollbarDirection::TopToBottom;
}

}  // namespace

float Scrollbar::Clamp(float v) const {
    v = std::clamp(v, 0.0f, 1.0f);
    // Five steps lie 0.25 apart, so 0.6 becomes round(2.4) / 4 = 0.5. One step would divide by
    // zero, hence the test.
    if (steps_ > 1) v = std::round(v * static_cast<float>(steps_ - 1)) / static_cast<float>(steps_ - 1);
    return v;
}

void Scrollbar::Set(float v, bool notify) {
    // NaN passes through clamp and differs from every value, so once stored it would make each
    // later Set count as a change.
    if (std::isnan(v)) return;
    v = Clamp(v);
    bool changed = v != value_;
    value_ = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Scrollbar::SetValue(float v) { Set(v, true); }
void Scrollbar::SetValueWithoutNotify(float v) { Set(v, false); }

void Scrollbar::SetSize(float s) {
    if (std::isnan(s)) return;
    size_ = std::clamp(s, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int n) {
    steps_ = std::max(0, n);
    Set(value_, true);
}

void Scrollbar::OnPointerDown(const PointerEventData& e) {
    grabOffset_ = glm::vec2(0.0f);
    if (RectTransform* h = handleRect.TryGet()) {
        UiRect hr = h->screenRect();
        if (hr.Contains(e.position)) grabOffset_ = e.position - hr.center();
    }
    UpdateDrag(e.position);
}

void Scrollbar::OnDrag(const PointerEventData& e) { UpdateDrag(e.position); }

void Scrollbar::OnPointerUp(const PointerEventData&) { onPointerUp.Invoke(); }

void Scrollbar::UpdateDrag(glm::vec2 p) {
    UiRect track = RectTransform::ScreenRectOf(gameObject());
    if (RectTransform* h = handleRect.TryGet())
        if (Transform* parent = h->transform().parent())
            track = RectTransform::ScreenRectOf(parent->gameObject());
    int axis = AxisOf(direction);
    float length = track.size()[axis];
    // The handle's centre travels from half a handle in from one end to half in from the other.
    float travel = length * (1.0f - size_);
    // A handle as long as the track has nowhere to go, and the division below needs a positive
    // travel.
    if (travel <= 0.0f) return;
    float centre = (p - grabOffset_)[axis];
    // On a track from 0 to 200 with size 0.2, travel is 160, and a centre at 100 gives (100 - 20)
    // / 160 = 0.5.
    float v = std::clamp((centre - track.min[axis] - length * size_ * 0.5f) / travel, 0.0f, 1.0f);
    if (IsReversed(direction)) v = 1.0f - v;
    SetValue(v);
}

void Scrollbar::UpdateVisuals() {
    RectTransform* h = handleRect.TryGet();
    if (!h) return;
    int axis = AxisOf(direction);
    float movement = value_ * (1.0f - size_);
    if (IsReversed(direction)) {
        // Value 0.25 with size 0.2 gives movement 0.2: anchors 0.6 to 0.8 here, 0.2 to 0.4 when
        // not reversed.
        h->anchorMin[axis] = 1.0f - movement - size_;
        h->anchorMax[axis] = 1.0f - movement;
    } else {
        h->anchorMin[axis] = movement;
        h->anchorMax[axis] = movement + size_;
    }
}

}  // namespace ty
