// Heats lava platforms on entry.
#include "climb/TriggerSetLavaPlatform.h"

#include "climb/LavaPlatform.h"
#include "runtime/physics/Collider.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
const bool registered = rt::RegisterComponent<TriggerSetLavaPlatform>("TriggerSetLavaPlatform").Done();
}

void TriggerSetLavaPlatform::OnTriggerEnter(rt::Collider& other) {
    // A platform's trigger comes on at every fall of the avatar, so one that stays in the volume
    // enters it again and again. Heating a hot one would restart its fade from its own colour and
    // show a deadly platform as safe.
    auto* lava = other.gameObject().GetComponent<LavaPlatform>();
    if (lava && !lava->IsKiller) lava->SetIsKiller(true);
}
