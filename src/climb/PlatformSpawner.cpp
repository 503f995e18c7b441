// Platform placement: the start fill and placement during play.
#include "climb/PlatformSpawner.h"

#include "climb/ControllerManager.h"
#include "climb/DefineSphere.h"
#include "climb/PlayerEntity.h"
#include "core/Mediator.h"
#include "runtime/log/Log.h"
#include "runtime/random/Random.h"
#include "runtime/scene/TypeRegistry.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {
// Fills the climb from the avatar's height up to the spawner's at the start, then places a
// platform each time the spawner has risen by a randomly drawn step. Start and Update share the
// height last counted from and the step still to be climbed. Both place through SpawnPlatform,
// which picks the template and bearing and hangs the copy on the tower.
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
    // A range that cannot climb would never end the fill and would place a platform every frame
    // during play: such a spawner stands down.
    if (!StepsAreSound()) {
        m_prevHeight = own;
        SetEnabled(false);
        return;
    }
    WarmPools();
    for (int placed = 0;; ++placed) {
        // Drawn before the height test, so Update has a step to wait for even when the fill places
        // nothing. The floor matters when MinSpawnDistance is 0, as a draw could then be too small
        // to climb.
        m_actualSpawnDistance = std::max(rt::Random::Range(MinSpawnDistance, MaxSpawnDistance), kMinStep);
        if (prev >= own) break;
        if (placed == kMaxStartPlatforms) {
            rt::Log::Error("PlatformSpawner '" + gameObject().name + "': the start fill stops at " +
                           std::to_string(kMaxStartPlatforms) + " platforms, " + std::to_string(own - prev) +
                           " units below the spawner");
            break;
        }
        // The last platform may lie above the spawner: with the spawner at 20, a previous height
        // of 18 and a step of 5, it goes to 23.
        SpawnPlatform(prev + m_actualSpawnDistance, 360.f);
        prev += m_actualSpawnDistance;
    }
    m_prevHeight = own;
}

void PlatformSpawner::Update() {
    const float y = transform().position().y;
    if (y - m_prevHeight < m_actualSpawnDistance) return;
    SpawnPlatform(y, RotationValue);
    // Counted from the height reached, so a rise beyond the step is not carried over and a frame
    // places one platform at most.
    m_prevHeight = y;
    // A range set unsound during play keeps the last sound step.
    if (StepsAreSound()) m_actualSpawnDistance = std::max(rt::Random::Range(MinSpawnDistance, MaxSpawnDistance), kMinStep);
}

bool PlatformSpawner::StepsAreSound() {
    // Written so that NaN fails too; an infinite range would draw infinite or NaN steps.
    if (MinSpawnDistance >= 0.f && MaxSpawnDistance >= kMinStep && std::isfinite(MaxSpawnDistance)) {
        // A sound range rearms the report, so a later unsound one is logged again, but only once
        // and not every frame.
        reportedSteps_ = false;
        return true;
    }
    if (!reportedSteps_)
        rt::Log::Error("PlatformSpawner '" + gameObject().name + "': steps from " + std::to_string(MinSpawnDistance) +
                       " to " + std::to_string(MaxSpawnDistance) + " refused: MinSpawnDistance must be at least 0 " +
                       "and MaxSpawnDistance at least " + std::to_string(kMinStep) + " and finite");
    reportedSteps_ = true;
    return false;
}

void PlatformSpawner::WarmPools() const {
    for (const rt::Ref<rt::GameObject>& t : Platforms)
        if (t) rt::WarmPool(*t, kReadyCopies);
}

rt::GameObject* PlatformSpawner::SpawnPlatform(float y, float angle) {
    // Callers must expect null: Update moves its height on even when nothing was placed.
    if (Platforms.empty() || !SpawnAlongRadius || y > ceiling_) return nullptr;
    Mediator* m = Mediator::Instance();
    const glm::vec3 ref = m && m->Player ? m->Player->transform().position() : transform().position();
    const glm::vec3 p = SpawnAlongRadius->GetProjectedPointAlongRadiusWithinRandomAngle(ref, angle, {0, 1, 0});
    const rt::GameObject* templ = Platforms[static_cast<size_t>(rt::Random::Range(0, static_cast<int>(Platforms.size())))].get();
    if (!templ) return nullptr;
    // The projected point gives only the bearing and distance; the height is the caller's.
    const glm::vec3 at(p.x, y, p.z);
    rt::GameObject* clone = rt::InstantiatePooled(*templ, at, glm::quat(1, 0, 0, 0));
    const glm::vec3 own = transform().position();
    // The target is twice as far from the spawner's axis as the platform, so the platform faces
    // outward: with the axis at x 0 and the platform at x 3, it looks at x 6.
    clone->transform().LookAt(glm::vec3(own.x, y, own.z) + (at - glm::vec3(own.x, y, own.z)) * 2.f);
    if (m && m->Tower) clone->transform().SetParent(&m->Tower->transform(), true);
    return clone;
}
