// Value display of sliders.
#include "runtime/ui/Slider.h"

#include "runtime/scene/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace rt {
namespace {
// Turns the value into a fraction of its range and writes that fraction into the fill's anchors.
// ApplyFill only moves anchors, so the fill changes on screen once it is placed again.
const bool registered =
    RegisterEnum<Slider::Direction>("SliderDirection",
                                    {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}}) &&
    RegisterComponent<Slider>("Slider")
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("value", &Slider::value)
        .Field("fillRect", &Slider::fillRect)
        .Field("direction", &Slider::direction)
        .Method("SetValue", &Slider::SetValue)
        .Done();
}  // namespace

float Slider::normalizedValue() const {
    const float span = maxValue - minValue;
    // The negated test also catches a NaN span. A reversed range works: from 10 to 0, a value of 8
    // gives -2 / -10 = 0.2.
    if (!(std::abs(span) > 0.f) || !std::isfinite(value)) return 0.f;
    return std::clamp((value - minValue) / span, 0.f, 1.f);
}

void Slider::ApplyFill() {
    RectTransform* fill = fillRect.get();
    if (!fill) return;
    const float t = normalizedValue();
    // Anchors across the direction keep their authored values. At 0.25, RightToLeft spans 0.75 to
    // 1.
    switch (direction) {
        case Direction::LeftToRight: fill->anchorMin.x = 0.f; fill->anchorMax.x = t; break;
        case Direction::RightToLeft: fill->anchorMin.x = 1.f - t; fill->anchorMax.x = 1.f; break;
        case Direction::BottomToTop: fill->anchorMin.y = 0.f; fill->anchorMax.y = t; break;
        case Direction::TopToBottom: fill->anchorMin.y = 1.f - t; fill->anchorMax.y = 1.f; break;
    }
}

}  // namespace rt
