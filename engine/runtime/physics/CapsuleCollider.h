// A capsule-shaped collider: `height` end to end (caps included) along local axis `direction`
// (0 = x, 1 = y, 2 = z), of radius `radius`, around `center`.
#pragma once

#include "runtime/physics/Collider.h"

namespace rt {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.f;
    int direction = 1;

    ColliderShape shape() const override;
};

}  // namespace rt
