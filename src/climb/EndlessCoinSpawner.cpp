// Coin spawner switch of the endless mode.
#include "climb/EndlessCoinSpawner.h"

#include "runtime/scene/TypeRegistry.h"

namespace {
// Deactivates the referenced spawner object once, in Start; nothing here switches it back on, and
// an unset reference is skipped.
const bool registered = rt::RegisterComponent<EndlessCoinSpawner>("EndlessCoinSpawner")
                            .Field("m_FallingCoinSpawner", &EndlessCoinSpawner::m_FallingCoinSpawner)
                            .Done();
}

void EndlessCoinSpawner::Start() {
    if (m_FallingCoinSpawner) m_FallingCoinSpawner->SetActive(false);
}
