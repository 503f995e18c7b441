// The developer overlay's switch.
#include "debug/DebugOverlay.h"

#include "runtime/platform/Platform.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
const bool registered = rt::RegisterComponent<DebugOverlay>("DebugOverlay").Done();
}  // namespace

// Before any read-out under it has started, so that a player's game never runs them.
void DebugOverlay::Awake() {
    if (!rt::Platform::DeveloperMode()) gameObject().SetActive(false);
}
