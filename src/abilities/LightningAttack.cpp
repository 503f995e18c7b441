// Placing and stretching a bolt.
#include "abilities/LightningAttack.h"

#include "climb/ControllerManager.h"
#include "core/Mediator.h"
#include "runtime/render/Renderer.h"
#include "runtime/scene/TypeRegistry.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace {
const bool registered = rt::RegisterComponent<LightningAttack>("LightningAttack")
                            .Method("ActivateLightning", &LightningAttack::ActivateLightning)
                            .Method("DeactivateLightning", &LightningAttack::DeactivateLightning)
                            .Done();

// The strike mesh is this long at its first scale.
constexpr float kStrikeLength = 10.f;
}  // namespace

void LightningAttack::Start() {
    lightningAttackSpawnLocation = &gameObject();
    renderTextures.clear();
    if (rt::Transform* strike = transform().Find("Lightning_Strike")) {
        currentLightningStrike = &strike->gameObject();
        for (const char* name : {"Spark1", "Spark2"})
            if (rt::Transform* spark = strike->Find(name)) renderTextures.emplace_back(&spark->gameObject());
        ShowSparks(false);
        strike->SetParent(nullptr, true);
        initialScale = strike->localScale();
        strike->SetParent(&transform(), true);
    }
    const Mediator* m = Mediator::Instance();
    targetPosition = rt::GameObject::Create("TargetPosition", m && m->Tower ? &m->Tower->transform() : nullptr);
}

void LightningAttack::SetupLightningTarget(glm::vec3 targetTransform) {
    if (targetPosition) targetPosition->transform().SetPosition(targetTransform);
}

void LightningAttack::DrawLightning(glm::vec3 targetTransform) {
    if (targetPosition && targetTransform != glm::vec3(0.f, -1.f, 0.f)) targetPosition->transform().SetPosition(targetTransform);
    if (!lightningAttackSpawnLocation || !targetPosition) return;
    rt::Transform& spawn = lightningAttackSpawnLocation->transform();
    const glm::vec3 from = spawn.position();
    const glm::vec3 to = targetPosition->transform().position();
    const glm::vec3 v = to - from;
    const float d = glm::length(v);

    spawn.LookAt(to);
    const glm::vec3 look = spawn.eulerAngles();
    const float base = from.x < to.x ? 0.f : 180.f;
    spawn.SetEulerAngles({look.x, look.y, base + (7.f - std::abs(to.x - from.x)) * (-45.f / 7.f)});

    if (!currentLightningStrike) return;
    rt::Transform& strike = currentLightningStrike->transform();
    // A target at the cast point itself has no direction: the strike shrinks to nothing there.
    const glm::vec3 unit = d > 1e-6f ? v / d : glm::vec3(0.f);
    strike.SetPosition(from + unit * (d / 2.f));
    strike.SetParent(nullptr, true);
    strike.SetLocalScale({initialScale.x, d * initialScale.y / kStrikeLength, initialScale.z});
    strike.SetParent(&spawn, true);
}

void LightningAttack::ActivateLightning() { ShowSparks(true); }
void LightningAttack::DeactivateLightning() { ShowSparks(false); }

void LightningAttack::ShowSparks(bool shown) {
    for (const rt::Ref<rt::GameObject>& spark : renderTextures)
        if (spark)
            if (auto* r = spark->GetComponent<rt::Renderer>()) r->SetEnabled(shown);
}
