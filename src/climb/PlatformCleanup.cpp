// Removes platforms on entry.
#include "climb/PlatformCleanup.h"

#include "runtime/physics/Collider.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Destroys an object tagged Platform when its collider enters this trigger volume; objects with
// other tags are left alone.
const bool registered = rt::RegisterComponent<PlatformCleanup>("PlatformCleanup").Done();
}

void PlatformCleanup::OnTriggerEnter(rt::Collider& other) {
    if (other.gameObject().CompareTag("Platform")) rt::Destroy(&other.gameObject());
}
