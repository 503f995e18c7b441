// Lights register with the render system while enabled.
#include "runtime/render/Light.h"

#include "runtime/render/RenderSystem.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/TypeRegistry.h"

namespace rt {
namespace {
const bool registered =
    RegisterComponent<Light>("Light").Field("color", &Light::color).Field("intensity", &Light::intensity).Done();
}  // namespace

void Light::OnEnable() { Engine::Get().GetSystem<RenderSystem>().Add(this); }

void Light::OnDisable() {
    if (Engine* e = Engine::TryGet())
        if (auto* s = e->FindSystem<RenderSystem>()) s->Remove(this);
}

}  // namespace rt
