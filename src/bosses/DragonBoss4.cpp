// Registration of DragonBoss4.
#include "bosses/DragonBoss4.h"

#include "runtime/scene/TypeRegistry.h"

namespace {
// Registers the component by name with Dragon as its base, adding no fields.
const bool registered = rt::RegisterComponent<DragonBoss4>("DragonBoss4").Base<Dragon>().Done();
}
