// Attacking from the Lightning button.
#include "abilities/AttackActivator.h"

#include "abilities/AttackAbility.h"
#include "climb/ControllerBase.h"
#include "climb/ControllerManager.h"
#include "core/Mediator.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Passes a press of the button on to the attack ability that sits with the tower's current
// controller.
const bool registered =
    rt::RegisterComponent<AttackActivator>("AttackActivator").Method("TriggerAttack", &AttackActivator::TriggerAttack).Done();
}

AttackAbility* AttackActivator::playerAttackAbility() {
    const Mediator* m = Mediator::Instance();
    const ControllerBase* c = m && m->Tower ? m->Tower->GetTowerController() : nullptr;
    // Looked up anew at each press, so a change of controller is followed; without a directory,
    // tower or controller the press does nothing.
    return c ? c->GetComponent<AttackAbility>() : nullptr;
}

void AttackActivator::TriggerAttack() {
    if (AttackAbility* attack = playerAttackAbility()) attack->Attack();
}
