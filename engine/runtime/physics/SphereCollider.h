// A sphere-shaped collider around `center`; the object's largest scale axis scales its radius.
#pragma once

#include "runtime/physics/Collider.h"

namespace rt {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    ColliderShape shape() const override;
};

}  // namespace rt
