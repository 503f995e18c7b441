// One-shot effect removal.
#include "core/ParticleDestroyScript.h"

#include "runtime/scene/TypeRegistry.h"

namespace {
// Start launches a coroutine that waits one second and then destroys the whole game object, not
// just this component.
const bool registered = rt::RegisterComponent<ParticleDestroyScript>("ParticleDestroyScript").Done();
}

void ParticleDestroyScript::Start() { StartSequence(DestroyLater()); }

rt::Co ParticleDestroyScript::DestroyLater() {
    auto wait = rt::WaitSeconds(1.f);
    co_await wait;
    rt::Destroy(&gameObject());
}
