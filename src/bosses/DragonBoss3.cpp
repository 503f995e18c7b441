// Registration of DragonBoss3.
#include "bosses/DragonBoss3.h"

#include "runtime/scene/TypeRegistry.h"

namespace {
// Registers the component by name with Dragon as its base, adding no fields.
const bool registered = rt::RegisterComponent<DragonBoss3>("DragonBoss3").Base<Dragon>().Done();
}
