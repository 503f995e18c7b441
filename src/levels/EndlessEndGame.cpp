// The endless end screen's marker.
#include "levels/EndlessEndGame.h"

#include "runtime/scene/TypeRegistry.h"

namespace {
const bool registered = rt::RegisterComponent<EndlessEndGame>("EndlessEndGame").Done();
}
