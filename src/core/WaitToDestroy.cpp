// Delayed removal.
#include "core/WaitToDestroy.h"

#include "runtime/scene/TypeRegistry.h"

namespace {
// Start passes the whole game object, not just this component, to a delayed Destroy.
const bool registered =
    rt::RegisterComponent<WaitToDestroy>("WaitToDestroy").Field("m_Time", &WaitToDestroy::m_Time).Done();
}

void WaitToDestroy::Start() { rt::Destroy(&gameObject(), m_Time); }
