// Scene render settings register with the render system while enabled.
#include "runtime/render/RenderSettings.h"

#include "runtime/render/RenderSystem.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/TypeRegistry.h"

namespace rt {
namespace {
// Registers the six look values by name while static objects are initialised, and keeps the
// component in the render system's list exactly between OnEnable and OnDisable.
const bool registered = RegisterComponent<RenderSettings>("RenderSettings")
                            .Field("clearColor", &RenderSettings::clearColor)
                            .Field("ambientLight", &RenderSettings::ambientLight)
                            .Field("fog", &RenderSettings::fog)
                            .Field("fogColor", &RenderSettings::fogColor)
                            .Field("fogStartDistance", &RenderSettings::fogStartDistance)
                            .Field("fogEndDistance", &RenderSettings::fogEndDistance)
                            .Done();
}  // namespace

void RenderSettings::OnEnable() { Engine::Get().GetSystem<RenderSystem>().Add(this); }

void RenderSettings::OnDisable() {
    // Either lookup may come back empty at this point, for instance while the engine shuts down,
    // and then there is no list to leave.
    if (Engine* e = Engine::TryGet())
        if (auto* s = e->FindSystem<RenderSystem>()) s->Remove(this);
}

}  // namespace rt
