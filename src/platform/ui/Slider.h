#pragma once
// A value between minValue and maxValue, set by pressing or dragging along the control. Pressing
// on the handle keeps the grab offset, so the handle does not jump; pressing elsewhere moves
// the handle's centre to the finger. The sliding area is the handle's parent rectangle, or the
// slider's own when it has no handle. The fill and handle rectangles follow the value through
// their anchors, as the renderer draws them.
#include <glm/glm.hpp>

#include "platform/core/Object.h"
#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"

namespace ty {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
public:
    Event<float> onValueChanged;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    // Re-clamps the value (and notifies when that changes it).
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool w);

    float value() const { return value_; }
    // Clamped to the range (and rounded with wholeNumbers); onValueChanged runs when it changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    void OnPointerDown(const PointerEventData&) override;
    void OnDrag(const PointerEventData&) override;

    // Moves the fill and handle anchors to the current value.
    void UpdateVisuals();

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void UpdateDrag(glm::vec2 p);

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
    glm::vec2 grabOffset_{0.0f};
};

}  // namespace ty
