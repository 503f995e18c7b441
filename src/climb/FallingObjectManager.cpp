// Drops of obstacles and coins.
#include "climb/FallingObjectManager.h"

#include <glm/geometric.hpp>

#include "climb/ControllerManager.h"
#include "climb/DefineSphere.h"
#include "climb/FallingObject.h"
#include "climb/Pause.h"
#include "climb/PlayerEntity.h"
#include "core/Mediator.h"
#include "runtime/log/Log.h"
#include "runtime/random/Random.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Runs a repeating drop: Start warms the pools and arms the timer, and Update rearms it when it
// runs out and asks for one drop. A drop picks a template, takes its bearing from the MyRadius
// circle and its height from this object, then hangs the clone under the tower. Clones with a
// FallingObject get this manager as their back reference and are listed here, so that they can be
// switched off together.
const bool registered = rt::RegisterComponent<FallingObjectManager>("FallingObjectManager")
                            .Field("SpawnTime", &FallingObjectManager::SpawnTime)
                            .Field("ToSpawn", &FallingObjectManager::ToSpawn)
                            .Field("MyRadius", &FallingObjectManager::MyRadius)
                            .Field("Angle", &FallingObjectManager::Angle)
                            .Done();
}

// The list and the reported flag start at their defaults, so a copy does not disable drops it did
// not make and can log its own setup error.
FallingObjectManager::FallingObjectManager(const FallingObjectManager& other)
    : Component(other),
      SpawnTime(other.SpawnTime),
      ToSpawn(other.ToSpawn),
      MyRadius(other.MyRadius),
      Angle(other.Angle) {}

void FallingObjectManager::Start() {
    all_Objects_.clear();
    all_Objects_.reserve(32);
    WarmPools();
    SpawnTime.activateTimer();
}

void FallingObjectManager::WarmPools() const {
    for (const rt::Ref<rt::GameObject>& t : ToSpawn)
        if (t) rt::WarmPool(*t, kReadyCopies);
}

void FallingObjectManager::Update() {
    if (!SpawnTime.checkTimer()) return;
    // Rearmed before the drop, so a drop that is refused, for example while paused, is skipped
    // until the next interval rather than retried on the next frame.
    SpawnTime.activateTimer();
    DoSpawn(Angle);
}

rt::GameObject* FallingObjectManager::DoSpawn(float angle) {
    if (Pause::m_IsPaused) return nullptr;
    if (ToSpawn.empty()) {
        if (!reportedSetup_) rt::Log::Error("FallingObjectManager on '" + gameObject().name + "': nothing to drop");
        reportedSetup_ = true;
        return nullptr;
    }
    const rt::Ref<rt::GameObject>& pick =
        ToSpawn[static_cast<size_t>(rt::Random::Range(0, static_cast<int>(ToSpawn.size())))];
    // An empty slot still takes its share of the picks, and such a turn drops nothing.
    if (!pick) return nullptr;
    return DoSpawn(*pick, angle);
}

rt::GameObject* FallingObjectManager::DoSpawn(const rt::GameObject& objToSpawn, float angle) {
    if (Pause::m_IsPaused) return nullptr;
    if (!MyRadius) {
        if (!reportedSetup_) rt::Log::Error("FallingObjectManager on '" + gameObject().name + "': no MyRadius circle");
        reportedSetup_ = true;
        return nullptr;
    }
    const Mediator* m = Mediator::Instance();
    const glm::vec3 self = transform().position();
    const glm::vec3 refPos = m && m->Player ? m->Player->transform().position() : self;
    const glm::vec3 p = MyRadius->GetProjectedPointAlongRadiusWithinRandomAngle(refPos, angle, glm::vec3(0, 1, 0));

    rt::GameObject* clone = rt::InstantiatePooled(objToSpawn, glm::vec3(p.x, self.y, p.z), glm::quat(1, 0, 0, 0));
    rt::Transform& t = clone->transform();
    const glm::vec3 outward = t.position() - self;
    // The clone has the spawner's height, so `outward` is horizontal and the clone faces away from
    // the spawner without tilting. Right on the spawner there is no direction to face, and it
    // keeps the identity rotation.
    if (glm::dot(outward, outward) > 1e-12f) t.LookAt(t.position() + outward);
    if (m && m->Tower) t.SetParent(&m->Tower->transform(), true);

    if (auto* fo = clone->GetComponent<FallingObject>()) {
        fo->SetManager(this);
        all_Objects_.emplace_back(clone);
    }
    return clone;
}

void FallingObjectManager::DisableAllObjects() {
    // The entries stay in the list; their objects are merely switched off.
    for (const rt::Ref<rt::GameObject>& o : all_Objects_)
        if (o) o->SetActive(false);
}
