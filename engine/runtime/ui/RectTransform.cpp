// Anchored placement of interface elements.
#include "runtime/ui/RectTransform.h"

#include "runtime/scene/TypeRegistry.h"

namespace rt {
namespace {
// Registers the placement fields and computes an element's size and pivot point from its parent's
// size.
const bool registered = RegisterComponent<RectTransform>("RectTransform")
                            .Field("anchorMin", &RectTransform::anchorMin)
                            .Field("anchorMax", &RectTransform::anchorMax)
                            .Field("pivot", &RectTransform::pivot)
                            .Field("anchoredPosition", &RectTransform::anchoredPosition)
                            .Field("sizeDelta", &RectTransform::sizeDelta)
                            .Done();
}  // namespace

void RectTransform::SetStretch() {
    anchorMin = {0.f, 0.f};
    anchorMax = {1.f, 1.f};
    anchoredPosition = {0.f, 0.f};
    sizeDelta = {0.f, 0.f};
}

// The anchors span a box in the parent, and sizeDelta is added to its size. In an 800 by 600
// parent, full stretch with sizeDelta (-20, 0) gives 780 by 600; both anchors at (0.5, 0.5) give
// sizeDelta itself.
RectTransform::Placement RectTransform::PlaceIn(glm::vec2 parentSize) const {
    const glm::vec2 lo = parentSize * anchorMin;
    const glm::vec2 hi = parentSize * anchorMax;
    Placement p;
    p.size = (hi - lo) + sizeDelta;
    p.pivotPoint = lo + (hi - lo) * pivot + anchoredPosition;
    return p;
}

}  // namespace rt
