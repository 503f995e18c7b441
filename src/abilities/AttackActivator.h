// The Lightning button's handler, bound to its press in the scene data.
#pragma once

#include "runtime/scene/Component.h"

class AttackAbility;

class AttackActivator : public rt::Component {
public:
    // The attack ability on the active tower controller's object, or nullptr.
    static AttackAbility* playerAttackAbility();

    void TriggerAttack();
};
