// The ally's circling, facing and casting.
#include "abilities/Master.h"

#include "abilities/AttackAbility.h"
#include "abilities/AttackAbilityMaster.h"
#include "bosses/Dragon.h"
#include "climb/ControllerManager.h"
#include "core/Mediator.h"
#include "runtime/anim/Animation.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/time/Time.h"

#include <glm/geometric.hpp>

namespace {
// Each frame moves the ally round the tower, turns it to the dragon and, when the shared timer has
// run out, triggers whichever of its two casters are present.
const bool registered = rt::RegisterComponent<Master>("Master")
                            .Field("RotateSpeed", &Master::RotateSpeed)
                            .Field("AttackRate", &Master::AttackRate)
                            .Field("Dragon", &Master::Dragon)
                            .Done();
}

void Master::Start() {
    // The object to face may be a part of the dragon (its body), the dragon itself above it.
    dragonInfo = Dragon ? Dragon->GetComponentInParent<::Dragon>() : nullptr;
    // Armed at the start, so the first cast waits one full interval.
    AttackRate.activateTimer();
    attackAbil = GetComponent<AttackAbilityMaster>();
    attackAbil2 = GetComponent<AttackAbility>();
}

void Master::Update() {
    // Returns to the idle flight once another clip has played out.
    if (auto* anim = GetComponent<rt::Animation>(); anim && !anim->isPlaying() && anim->State("flying_idle"))
        anim->CrossFade("flying_idle", 0.3f);
    const Mediator* m = Mediator::Instance();
    if (m && m->Tower)
        transform().RotateAround(m->Tower->transform().position(), glm::vec3(0.f, 1.f, 0.f), RotateSpeed * rt::Time::deltaTime());
    // Follows the circling, so that the ally faces the dragon from its new position. A dead dragon
    // is noticed only while its object is active; attack then stays false, as nothing here sets it
    // again.
    if (Dragon && Dragon->activeInHierarchy()) {
        if (dragonInfo && dragonInfo->IsDead) attack = false;
        const glm::vec3 toDragon = Dragon->transform().position() - transform().position();
        // At practically the same point, closer than 0.0001, there is no direction to look in.
        if (glm::dot(toDragon, toDragon) > 1e-8f) transform().LookAt(Dragon->transform().position());
    }
    if (!AttackRate.checkTimer() || !attack) return;
    AttackRate.activateTimer();
    if (attackAbil) attackAbil->ActivateAttackCheck();
    if (attackAbil2) attackAbil2->ActivateAttackCheck();
}
