// Targets: their distances, damage and destruction.
#include "abilities/AttackableTarget.h"

#include "abilities/AttackAbility.h"
#include "climb/ControllerManager.h"
#include "climb/PlayerEntity.h"
#include "core/Mediator.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/random/Random.h"
#include "runtime/scene/TypeRegistry.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace {
// Keeps a strikable object's hit points and distances up to date and handles its death. Start adds
// it to AttackAbility::allTargets and OnDestroy takes it out; in between, Update refreshes the
// distances by which the caster sorts and tests range. Damage only lowers hitPoints, and the
// target's next Update notices the 0 and calls Die.
const bool registered = rt::RegisterComponent<AttackableTarget>("AttackableTarget")
                            .Field("hitPoints", &AttackableTarget::hitPoints)
                            .Field("toSpawn", &AttackableTarget::toSpawn)
                            .Field("ParticleDestruction", &AttackableTarget::ParticleDestruction)
                            .Method("Die", &AttackableTarget::Die)
                            .Done();

rt::Transform* TowerTransform() {
    const Mediator* m = Mediator::Instance();
    return m && m->Tower ? &m->Tower->transform() : nullptr;
}

// The member pointer lets one comparison serve both distances. With a missing and b present the
// result is 0 - 1 = -1, so missing targets come first; two missing ones compare equal.
int ByDistance(const AttackableTarget* a, const AttackableTarget* b, float AttackableTarget::*field) {
    if (!a || !b) return (a ? 1 : 0) - (b ? 1 : 0);
    const float da = a->*field, db = b->*field;
    return da < db ? -1 : (da > db ? 1 : 0);
}
}  // namespace

void AttackableTarget::Start() {
    CheckRange();
    // AttackAbility::Start empties this list, so a target has to be added after it has run.
    AttackAbility::allTargets.emplace_back(this);
    if (const ControllerManager* cm = ControllerManager::Instance()) attackAbility = cm->GetComponent<AttackAbility>();
}

void AttackableTarget::Update() {
    CheckRange();
    if (hitPoints <= 0) Die();
}

void AttackableTarget::OnDestroy() {
    // Matches by identity, so the other entries are not dereferenced.
    std::erase_if(AttackAbility::allTargets, [this](const rt::Ref<AttackableTarget>& t) { return t.RawForIdentity() == this; });
}

void AttackableTarget::CheckRange() {
    // Before attackAbility is found a living target keeps its starting distance of 1000000, far
    // beyond the caster's default range of 15, and so is not struck.
    if (!attackAbility && hitPoints > 0) return;
    const Mediator* m = Mediator::Instance();
    if (!m) return;
    const glm::vec3 here = transform().position();
    if (m->Player) distance = glm::distance(m->Player->transform().position(), here);
    if (m->Master) masterDistance = glm::distance(m->Master->transform().position(), here);
}

// Held at 0: when two bolts of 10 strike a target with 10 hit points, the second leaves it at 0
// rather than -10.
void AttackableTarget::ApplyDamage(int damage) { hitPoints = std::max(0, hitPoints - damage); }
void AttackableTarget::ApplyDamageMaster(int damage) { hitPoints = std::max(0, hitPoints - damage); }

void AttackableTarget::Die() {
    // Must be read before SetParent below, after which parent() would give the tower instead of
    // the holder.
    rt::Transform* parent = transform().parent();
    rt::Transform* tower = attackAbility ? &attackAbility->transform() : TowerTransform();
    // Moves the target out of its holder, so that destroying the holder further down does not take
    // this object with it.
    if (tower) transform().SetParent(tower, true);
    SpawnCoins();
    if (ParticleDestruction) {
        rt::GameObject* effect = rt::Instantiate(*ParticleDestruction, transform().position(), transform().rotation());
        if (rt::Transform* t = TowerTransform()) effect->transform().SetParent(t, true);
    }
    // The parent is the target's holder. A target placed straight on the tower (or at the top of
    // the scene) has none of its own: then it goes itself, and the tower stays.
    if (parent && !(tower && tower->IsChildOf(*parent))) {
        rt::Destroy(&parent->gameObject());
        // Removes only this component, which leads to OnDestroy and so off the target list; the
        // object itself, moved to the tower above, is not destroyed here.
        rt::Destroy(this);
    } else {
        rt::Destroy(&gameObject());
    }
}

void AttackableTarget::SpawnCoins() { DropOneOf(toSpawn, transform().position()); }

void AttackableTarget::DropOneOf(const std::vector<rt::Ref<rt::GameObject>>& toSpawn, glm::vec3 at) {
    if (toSpawn.empty()) return;
    const rt::Ref<rt::GameObject>& pick = toSpawn[static_cast<size_t>(rt::Random::Range(0, static_cast<int>(toSpawn.size())))];
    // An empty entry in toSpawn is a valid pick and means no drop: one empty entry among four
    // gives nothing one time in four.
    if (!pick) return;
    rt::GameObject* drop = rt::Instantiate(*pick, at, glm::quat(1.f, 0.f, 0.f, 0.f));
    // A body is added only to a pickup that does not bring its own.
    if (!drop->GetComponent<rt::Rigidbody>()) drop->AddComponent<rt::Rigidbody>();
    if (const ControllerManager* cm = ControllerManager::Instance()) drop->transform().SetParent(&cm->transform(), true);
}

int AttackableTarget::Compare(const AttackableTarget* a, const AttackableTarget* b) {
    return ByDistance(a, b, &AttackableTarget::distance);
}

int AttackableTarget::CompareMaster(const AttackableTarget* a, const AttackableTarget* b) {
    return ByDistance(a, b, &AttackableTarget::masterDistance);
}
