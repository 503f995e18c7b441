// The ally's bolt.
#include "abilities/LightningAttackMaster.h"

#include "abilities/AttackableTargetMaster.h"
#include "abilities/BoltVisual.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Start collects the strike and its sparks, and DrawLightning turns this object toward the target
// and stretches the strike to it. Lighting the sparks is a separate call.
const bool registered = rt::RegisterComponent<LightningAttackMaster>("LightningAttackMaster")
                            .Method("ActivateLightning", &LightningAttackMaster::ActivateLightning)
                            .Method("DeactivateLightning", &LightningAttackMaster::DeactivateLightning)
                            .Done();
}

void LightningAttackMaster::Start() {
    lightningAttackSpawnLocation = &gameObject();
    const bolt::Parts parts = bolt::Take(transform());
    currentLightningStrike = parts.strike;
    renderTextures = parts.sparks;
    initialScale = parts.initialScale;
}

// The target's position is read on each call and not kept, so following a moving target takes
// repeated calls.
void LightningAttackMaster::DrawLightning(const AttackableTargetMaster* target) {
    if (!target || !lightningAttackSpawnLocation) return;
    rt::Transform& spawn = lightningAttackSpawnLocation->transform();
    const glm::vec3 from = spawn.position();
    const glm::vec3 to = target->transform().position();
    spawn.LookAt(to);
    const glm::vec3 look = spawn.eulerAngles();
    // Pitch and yaw stay as LookAt left them; the roll is 0 for a target at greater x and 180
    // otherwise, equal x included. This must precede Stretch, which sets no rotation.
    spawn.SetEulerAngles({look.x, look.y, from.x < to.x ? 0.f : 180.f});
    bolt::Stretch(currentLightningStrike, initialScale, spawn, to);
}

void LightningAttackMaster::ActivateLightning() { bolt::ShowSparks(renderTextures, true); }
void LightningAttackMaster::DeactivateLightning() { bolt::ShowSparks(renderTextures, false); }
