// The circle around the tower on which platforms and drops are placed; its object is the centre.
#pragma once

#include "runtime/scene/Component.h"

#include <glm/vec3.hpp>

class DefineSphere : public rt::Component {
public:
    float Radius = 12.f;

    // A point on the circle (at the centre's height) within ±angleRange degrees of the bearing of
    // `refPos`, turned about `alignVector`.
    glm::vec3 GetProjectedPointAlongRadiusWithinRandomAngle(glm::vec3 refPos, float angleRange,
                                                             glm::vec3 alignVector) const;
};
