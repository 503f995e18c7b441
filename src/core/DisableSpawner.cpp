// A spawner off at start.
#include "core/DisableSpawner.h"

#include "runtime/scene/TypeRegistry.h"

namespace {
// The initialiser runs during static initialisation; the constant exists to make the registration
// call happen.
const bool registered =
    rt::RegisterComponent<DisableSpawner>("DisableSpawner").Field("m_Spawner", &DisableSpawner::m_Spawner).Done();
}

void DisableSpawner::Start() {
    if (m_Spawner) m_Spawner->SetActive(false);
}
