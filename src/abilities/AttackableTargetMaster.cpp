// The ally's targets: range, damage and death.
#include "abilities/AttackableTargetMaster.h"

#include "abilities/AttackAbilityMaster.h"
#include "abilities/AttackableTarget.h"
#include "climb/ControllerManager.h"
#include "core/Mediator.h"
#include "runtime/scene/TypeRegistry.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace {
// Lists a target with the ally's caster while it is near and sees to its death in two stages.
// Update measures the distance and calls AddTarget or RemoveTarget as the range is crossed. At 0
// hit points Die drops the pickup and removes the holder, after which the target keeps asking to
// be removed until the caster destroys its object.
const bool registered = rt::RegisterComponent<AttackableTargetMaster>("AttackableTargetMaster")
                            .Field("hitPoints", &AttackableTargetMaster::hitPoints)
                            .Field("toSpawn", &AttackableTargetMaster::toSpawn)
                            .Field("IsImmortal", &AttackableTargetMaster::IsImmortal)
                            .Method("Die", &AttackableTargetMaster::Die)
                            .Done();

rt::GameObject* MasterObject() {
    const Mediator* m = Mediator::Instance();
    return m && m->Master ? m->Master.get() : nullptr;
}
}  // namespace

void AttackableTargetMaster::Start() {
    destroyed = false;
    if (rt::GameObject* master = MasterObject()) attackAbility = master->GetComponent<AttackAbilityMaster>();
    inRange = false;
}

void AttackableTargetMaster::Update() {
    CheckRange();
    // ApplyDamage stops at exactly 0, so testing for 0 is enough to notice a death by damage.
    if (hitPoints != 0) return;
    if (!destroyed) {
        Die();
        // Keeps Die to a single call while the object waits for the caster, and tells the caster
        // to destroy it rather than just unlist it.
        destroyed = true;
    }
    if (attackAbility && attackAbility->attackDuration.checkTimer()) attackAbility->RemoveTarget(this);
}

void AttackableTargetMaster::CheckRange() {
    if (!attackAbility) return;
    distance = glm::distance(attackAbility->transform().position(), transform().position());
    // The limit itself is outside: with a range of 15, a target at 15 is not listed.
    if (distance < attackAbility->attackRange) {
        if (!inRange) {
            attackAbility->AddTarget(this);
            inRange = true;
        }
    } else if (inRange) {
        // inRange stays true until the caster has really taken the target out, so this repeats
        // each frame; RemoveTarget ignores the repeats.
        attackAbility->RemoveTarget(this);
    }
}

void AttackableTargetMaster::ApplyDamage(int damage) {
    if (IsImmortal) return;
    hitPoints = std::max(0, hitPoints - damage);
}

void AttackableTargetMaster::Die() {
    if (IsImmortal) return;
    rt::Transform* parent = transform().parent();
    rt::Transform* caster = attackAbility ? &attackAbility->transform() : nullptr;
    // Keeps the target alive when its holder is destroyed below, so the caster can still find its
    // position for the explosion.
    if (caster) transform().SetParent(caster, true);
    SpawnCoins();
    // The parent is the target's holder; one placed straight on the tower (or the ally) has none
    // of its own, and the tower stays.
    const ControllerManager* tower = ControllerManager::Instance();
    // True when the holder contains the tower or the caster; destroying it would take them away as
    // well, so it is then left in place.
    const bool holdsTheScene = parent && ((tower && tower->transform().IsChildOf(*parent)) ||
                                          (caster && caster->IsChildOf(*parent)));
    if (parent && !holdsTheScene) rt::Destroy(&parent->gameObject());
}

void AttackableTargetMaster::SpawnCoins() { AttackableTarget::DropOneOf(toSpawn, transform().position()); }

int AttackableTargetMaster::Compare(const AttackableTargetMaster* a, const AttackableTargetMaster* b) {
    if (!a || !b) return (a ? 1 : 0) - (b ? 1 : 0);
    return a->distance < b->distance ? -1 : (a->distance > b->distance ? 1 : 0);
}
