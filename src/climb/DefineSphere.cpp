// Placement points on the circle around the tower.
#include "climb/DefineSphere.h"

#include "runtime/random/Random.h"
#include "runtime/scene/TypeRegistry.h"

#include <glm/gtc/quaternion.hpp>

namespace {
const bool registered = rt::RegisterComponent<DefineSphere>("DefineSphere").Field("Radius", &DefineSphere::Radius).Done();
}

glm::vec3 DefineSphere::GetProjectedPointAlongRadiusWithinRandomAngle(glm::vec3 refPos, float angleRange,
                                                                       glm::vec3 alignVector) const {
    const glm::vec3 centre = transform().position();
    glm::vec3 v = refPos - glm::vec3(centre.x, refPos.y, centre.z);
    // On the axis itself any bearing will do; keep one rather than dividing by zero.
    if (glm::dot(v, v) < 1e-12f) v = glm::vec3(0, 0, 1);
    const float angle = rt::Random::Range(-angleRange, angleRange);
    if (glm::dot(alignVector, alignVector) > 1e-12f)
        v = glm::angleAxis(glm::radians(angle), glm::normalize(alignVector)) * v;
    return centre + glm::normalize(v) * Radius;
}
