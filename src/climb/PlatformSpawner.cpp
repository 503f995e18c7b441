// Platform placement: the start fill and placement during play.
#include "climb/PlatformSpawner.h"

#include "climb/ControllerManager.h"
#include "climb/DefineSphere.h"
#include "climb/PlayerEntity.h"
#include "core/Mediator.h"
#include "runtime/log/Log.h"
#include "runtime/random/Random.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
const bool registered = rt::RegisterComponent<PlatformSpawner>("PlatformSpawner")
                            .Field("Platforms", &PlatformSpawner::Platforms)
                            .Field("MinSpawnDistance", &PlatformSpawner::MinSpawnDistance)
                            .Field("MaxSpawnDistance", &PlatformSpawner::MaxSpawnDistance)
                            .Field("SpawnAlongRadius", &PlatformSpawner::SpawnAlongRadius)
                            .Field("RotationValue", &PlatformSpawner::RotationValue)
                            .Done();
}  // namespace

void PlatformSpawner::Start() {
    Mediator* m = Mediator::Instance();
    float prev = m && m->Player ? m->Player->transform().position().y : transform().position().y;
    const float own = transform().position().y;
    // Steps that may be negative, or never above zero, may never reach the spawner (the fill would
    // not end) and would place a platform every frame during play: such a spawner stands down.
    if (MinSpawnDistance < 0.f || MaxSpawnDistance <= 0.f) {
        rt::Log::Error("PlatformSpawner '" + gameObject().name +
                       "': MinSpawnDistance must be at least 0 and MaxSpawnDistance above 0; no platforms placed");
        m_prevHeight = own;
        SetEnabled(false);
        return;
    }
    for (;;) {
        m_actualSpawnDistance = rt::Random::Range(MinSpawnDistance, MaxSpawnDistance);
        if (prev >= own) break;
        SpawnPlatform(prev + m_actualSpawnDistance, 360.f);
        prev += m_actualSpawnDistance;
    }
    m_prevHeight = own;
}

void PlatformSpawner::Update() {
    const float y = transform().position().y;
    if (y - m_prevHeight < m_actualSpawnDistance) return;
    SpawnPlatform(y, RotationValue);
    m_prevHeight = y;
    m_actualSpawnDistance = rt::Random::Range(MinSpawnDistance, MaxSpawnDistance);
}

rt::GameObject* PlatformSpawner::SpawnPlatform(float y, float angle) {
    if (Platforms.empty() || !SpawnAlongRadius) return nullptr;
    Mediator* m = Mediator::Instance();
    const glm::vec3 ref = m && m->Player ? m->Player->transform().position() : transform().position();
    const glm::vec3 p = SpawnAlongRadius->GetProjectedPointAlongRadiusWithinRandomAngle(ref, angle, {0, 1, 0});
    const rt::GameObject* templ = Platforms[static_cast<size_t>(rt::Random::Range(0, static_cast<int>(Platforms.size())))].get();
    if (!templ) return nullptr;
    const glm::vec3 at(p.x, y, p.z);
    rt::GameObject* clone = rt::Instantiate(*templ, at, glm::quat(1, 0, 0, 0));
    const glm::vec3 own = transform().position();
    clone->transform().LookAt(glm::vec3(own.x, y, own.z) + (at - glm::vec3(own.x, y, own.z)) * 2.f);
    if (m && m->Tower) clone->transform().SetParent(&m->Tower->transform(), true);
    return clone;
}
