// Shows a value between a minimum and a maximum as a fill: the fill rectangle's anchors span
// the filled fraction of the slider along its direction. Display only.
#pragma once

#include "runtime/scene/Ref.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/UiComponent.h"

namespace rt {

class Slider : public UiComponent {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue = 0.f;
    float maxValue = 1.f;
    float value = 0.f;
    Ref<RectTransform> fillRect;
    Direction direction = Direction::LeftToRight;

    Slider() : UiComponent(Role::Slider) {}

    void SetValue(float v) { value = v; }
    // 0 to 1 between the minimum and the maximum, clamped.
    float normalizedValue() const;
    void SetNormalizedValue(float t) { value = minValue + (maxValue - minValue) * t; }
    // Sets the fill's anchors from the value (layout pass, before the children are placed).
    void ApplyFill();
};

}  // namespace rt
