// Scene physics settings.
#include "runtime/physics/PhysicsSettings.h"

#include "runtime/physics/Physics.h"
#include "runtime/scene/TypeRegistry.h"

namespace rt {
namespace {
// Registers the scene's gravity setting and copies it into Physics on Awake.
const bool registered =
    RegisterComponent<PhysicsSettings>("PhysicsSettings").Field("gravity", &PhysicsSettings::gravity).Done();
}

void PhysicsSettings::Awake() { Physics::SetGravity(gravity); }
// A temporary component supplies the header's default gravity, whatever this one held.
void PhysicsSettings::OnDestroy() { Physics::SetGravity(PhysicsSettings().gravity); }

}  // namespace rt
