// The root of a screen-space interface: its children are laid out over the whole window, in
// canvas units that scale with the window (or stay pixels), and drawn in hierarchy order.
// Canvases draw in ascending sorting order; later ones cover earlier ones and take pointer
// events first. A Canvas below another enabled canvas counts as part of that one.
#pragma once

#include "runtime/ui/UiComponent.h"

#include <glm/vec2.hpp>

namespace rt {

class Canvas : public UiComponent {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    // ScaleWithScreenSize: the window size the layout is authored for, and how much the scale
    // follows the width (0) or the height (1); in between blends the two logarithmically.
    glm::vec2 referenceResolution{1280.f, 720.f};
    float matchWidthOrHeight = 0.f;
    // ConstantPixelSize: pixels per canvas unit.
    float scaleFactor = 1.f;
    int sortingOrder = 0;

    Canvas() : UiComponent(Role::Canvas) {}

    // Pixels per canvas unit for a window of this size.
    float ScaleFor(glm::vec2 screen) const;
    // As of the last layout pass.
    float currentScale() const { return currentScale_; }
    void SetCurrentScale(float s) { currentScale_ = s; }

    void OnEnable() override;
    void OnDisable() override;
    // Interface input is handled in the frame's update step, from whichever canvas runs first.
    void Update() override;

private:
    float currentScale_ = 1.f;
};

}  // namespace rt
