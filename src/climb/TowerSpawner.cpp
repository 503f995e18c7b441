// Tower segments advancing.
#include "climb/TowerSpawner.h"

#include "climb/ControllerManager.h"
#include "core/Mediator.h"
#include "runtime/log/Log.h"
#include "runtime/random/Random.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
const bool registered = rt::RegisterComponent<TowerSpawner>("TowerSpawner")
                            .Field("towerSegments", &TowerSpawner::towerSegments)
                            .Field("player", &TowerSpawner::player)
                            .Field("currentTowerSegment", &TowerSpawner::currentTowerSegment)
                            .Field("nextTowerSegment", &TowerSpawner::nextTowerSegment)
                            .Done();
}

void TowerSpawner::Start() {
    WarmPools();
    if (currentTowerSegment && nextTowerSegment)
        segmentDistance = nextTowerSegment->transform().position().y - currentTowerSegment->transform().position().y;
}

void TowerSpawner::WarmPools() const {
    for (const rt::Ref<rt::GameObject>& t : towerSegments)
        if (t) rt::WarmPool(*t, kReadyCopies);
}

void TowerSpawner::Update() {
    if (ShouldUpdateSegments()) UpdateTower();
}

bool TowerSpawner::ShouldUpdateSegments() const {
    return player && nextTowerSegment &&
           player->transform().position().y > nextTowerSegment->transform().position().y + activationOffset;
}

void TowerSpawner::UpdateTower() {
    if (!currentTowerSegment || !nextTowerSegment) return;
    // The last entry is never chosen, unless it is the only one.
    const int count = static_cast<int>(towerSegments.size());
    const int index = count <= 1 ? 0 : rt::Random::Range(0, count - 1);
    const rt::GameObject* templ = count > 0 ? towerSegments[static_cast<size_t>(index)].get() : nullptr;
    // Checked before anything moves: advancing first would destroy the live segment and leave the
    // pair without the one above it, and the tower would stop growing.
    if (!templ) {
        if (!reportedTemplate_)
            rt::Log::Error("TowerSpawner on '" + gameObject().name + "': no tower segment template to place; the tower stays as it is");
        reportedTemplate_ = true;
        return;
    }
    rt::Ref<rt::GameObject> old = currentTowerSegment;
    currentTowerSegment = nextTowerSegment;
    const glm::vec3 at = currentTowerSegment->transform().position() + glm::vec3(0, segmentDistance, 0);
    // A segment that moves out is put aside and comes back as a new copy higher up.
    rt::GameObject* clone = rt::InstantiatePooled(*templ, at, old->transform().rotation());
    Mediator* m = Mediator::Instance();
    if (m && m->Tower) clone->transform().SetParent(&m->Tower->transform(), true);
    nextTowerSegment = clone;
    rt::Destroy(old.get());
}
