// World-wide physics settings.
#include "runtime/physics/Physics.h"

namespace rt {
namespace {
glm::vec3 g_gravity = Physics::kDefaultGravity;
}

glm::vec3 Physics::gravity() { return g_gravity; }
void Physics::SetGravity(glm::vec3 gravity) { g_gravity = gravity; }

}  // namespace rt
