// Placing and stretching a bolt.
#include "abilities/LightningAttack.h"

#include "abilities/BoltVisual.h"
#include "climb/ControllerManager.h"
#include "core/Mediator.h"
#include "runtime/scene/TypeRegistry.h"

#include <cmath>

namespace {
// Start collects the strike and its sparks and creates the target mark; DrawLightning then turns
// this object toward the mark and stretches the strike to it. The sparks are switched separately,
// so a bolt can be aimed before it is lit.
const bool registered = rt::RegisterComponent<LightningAttack>("LightningAttack")
                            .Method("ActivateLightning", &LightningAttack::ActivateLightning)
                            .Method("DeactivateLightning", &LightningAttack::DeactivateLightning)
                            .Done();
}  // namespace

void LightningAttack::Start() {
    lightningAttackSpawnLocation = &gameObject();
    const bolt::Parts parts = bolt::Take(transform());
    currentLightningStrike = parts.strike;
    renderTextures = parts.sparks;
    initialScale = parts.initialScale;
    const Mediator* m = Mediator::Instance();
    // Under the tower, the mark moves along when the tower turns; without a tower it has no
    // parent.
    targetPosition = rt::GameObject::Create("TargetPosition", m && m->Tower ? &m->Tower->transform() : nullptr);
}

void LightningAttack::SetupLightningTarget(glm::vec3 targetTransform) {
    if (targetPosition) targetPosition->transform().SetPosition(targetTransform);
}

void LightningAttack::DrawLightning(glm::vec3 targetTransform) {
    // The down vector (0, -1, 0) is a signal, compared exactly, and leaves the mark in place.
    if (targetPosition && targetTransform != glm::vec3(0.f, -1.f, 0.f)) targetPosition->transform().SetPosition(targetTransform);
    if (!lightningAttackSpawnLocation || !targetPosition) return;
    rt::Transform& spawn = lightningAttackSpawnLocation->transform();
    const glm::vec3 from = spawn.position();
    const glm::vec3 to = targetPosition->transform().position();
    // The turn comes before Stretch, which moves and scales the strike but does not rotate it.
    spawn.LookAt(to);
    const glm::vec3 look = spawn.eulerAngles();
    const float base = from.x < to.x ? 0.f : 180.f;
    // Only the roll is replaced. A target 7 to the right gives 0, one 3.5 to the right -22.5, and
    // one straight above 180 - 45 = 135.
    spawn.SetEulerAngles({look.x, look.y, base + (7.f - std::abs(to.x - from.x)) * (-45.f / 7.f)});

    bolt::Stretch(currentLightningStrike, initialScale, spawn, to);
}

void LightningAttack::ActivateLightning() { ShowSparks(true); }
void LightningAttack::DeactivateLightning() { ShowSparks(false); }

void LightningAttack::ShowSparks(bool shown) { bolt::ShowSparks(renderTextures, shown); }
