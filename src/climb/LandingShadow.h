// Marks where a falling object will come down: its `shadow` (a flat mark, a child of the object)
// lies on top of the highest platform below it, larger as the object nears, and hides while no
// platform lies below. The mark is drawn only; it touches nothing.
#pragma once

#include "runtime/scene/Component.h"

#include <vector>

class LandingShadow : public rt::Component {
public:
    rt::Ref<rt::GameObject> shadow;
    float Radius = 12.f;        // the placement circle of the platforms
    float HalfArc = 13.f;       // degrees either side of a platform's bearing that its slab covers
    float SurfaceHeight = 0.27f;  // a slab's top above its object
    float FarDrop = 24.f;       // the mark is smallest this far above a platform

    void LateUpdate() override;
};
