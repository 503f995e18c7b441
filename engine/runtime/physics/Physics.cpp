// World-wide physics settings of the run.
#include "runtime/physics/Physics.h"

#include "runtime/scene/Engine.h"

namespace rt {
namespace {
struct Settings {
    glm::vec3 gravity = Physics::kDefaultGravity;
};
Settings& S() { return Engine::Get().ModuleState<Settings>(); }
}  // namespace

glm::vec3 Physics::gravity() { return S().gravity; }
void Physics::SetGravity(glm::vec3 gravity) { S().gravity = gravity; }

}  // namespace rt
