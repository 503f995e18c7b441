// The pause flag's holder.
#include "climb/Pause.h"

#include "runtime/scene/TypeRegistry.h"

namespace {
const bool registered = rt::RegisterComponent<Pause>("Pause").Done();
}
