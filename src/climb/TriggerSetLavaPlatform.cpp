// Heats lava platforms on entry.
#include "climb/TriggerSetLavaPlatform.h"

#include "climb/LavaPlatform.h"
#include "runtime/physics/Collider.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
const bool registered = rt::RegisterComponent<TriggerSetLavaPlatform>("TriggerSetLavaPlatform").Done();
}

void TriggerSetLavaPlatform::OnTriggerEnter(rt::Collider& other) {
    if (auto* lava = other.gameObject().GetComponent<LavaPlatform>()) lava->SetIsKiller(true);
}
