// Where an interface element sits inside its parent's rectangle: anchors (fractions of the parent),
// a pivot (fraction of its own size), an offset of the pivot from the anchors and a size added to
// the anchors' span, in canvas units. The Transform's local scale (x, y) scales the element and
// its children about the pivot; its position and rotation play no part. An element without a
// RectTransform fills its parent's rectangle.
#pragma once

#include "runtime/ui/Rect.h"
#include "runtime/ui/UiComponent.h"

#include <glm/vec2.hpp>

namespace rt {

class RectTransform : public UiComponent {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.f, 0.f};
    glm::vec2 sizeDelta{100.f, 100.f};

    RectTransform() : UiComponent(Role::Layout) {}

    // Stretches over the whole parent, inset by nothing.
    void SetStretch();
    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }

    // Place in a parent rectangle of `parentSize` units whose lower left is the origin: the
    // element's lower left and size, before its own scale.
    struct Placement {
        glm::vec2 pivotPoint{0.f};
        glm::vec2 size{0.f};
    };
    Placement PlaceIn(glm::vec2 parentSize) const;

    // As of the last layout pass: the rectangle in window pixels (origin lower left) and the
    // size in the element's own units.
    const Rect& screenRect() const { return screenRect_; }
    glm::vec2 rectSize() const { return rectSize_; }

    // Layout pass.
    void SetLayoutResult(const Rect& screen, glm::vec2 size) {
        screenRect_ = screen;
        rectSize_ = size;
    }

private:
    Rect screenRect_;
    glm::vec2 rectSize_{0.f};
};

}  // namespace rt
