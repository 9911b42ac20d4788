#pragma once
// A handle sliding along a track: value 0..1 (position of the handle), size 0..1 (its length as
// a share of the track). Pressing on the handle and dragging keeps the grab offset; pressing on
// the track moves the handle's centre to the finger. onPointerUp runs when the finger that held
// the scrollbar lifts (the gear selector snaps to an end there). The track is the handle's
// parent rectangle, or the scrollbar's own when it has no handle.
#include <glm/glm.hpp>

#include "platform/core/Object.h"
#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"

namespace ty {

class RectTransform;

enum class ScrollbarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Scrollbar : public Selectable {
public:
    Event<float> onValueChanged;
    Event<> onPointerUp;
    Ref<RectTransform> handleRect;
    ScrollbarDirection direction = ScrollbarDirection::LeftToRight;

    float value() const { return value_; }
    // Clamped to 0..1 (and to the steps when numberOfSteps > 1); notifies when it changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float size() const { return size_; }
    void SetSize(float s);
    // 0 or 1: continuous; n > 1: the value snaps to n evenly spaced positions.
    int numberOfSteps() const { return steps_; }
    void SetNumberOfSteps(int n);

    void OnPointerDown(const PointerEventData&) override;
    void OnDrag(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;

    // Moves the handle anchors to the current value and size.
    void UpdateVisuals();

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void UpdateDrag(glm::vec2 p);

    float value_ = 0.0f;
    float size_ = 0.2f;
    int steps_ = 0;
    glm::vec2 grabOffset_{0.0f};
};

}  // namespace ty
