// A box-shaped collider: edge lengths `size` around `center`, scaled by the object's scale.
#pragma once

#include "runtime/physics/Collider.h"

namespace rt {

class BoxCollider : public Collider {
public:
    glm::vec3 size{1.f};

    ColliderShape shape() const override;
};

}  // namespace rt
