// The wizard who fights beside the avatar in the final boss scene: it circles the tower, faces the
// dragon and casts on its own rhythm, with its own caster at its own targets and with the ordinary
// lightning in its non-player mode, until it sees the dragon dead.
#pragma once

#include "core/Timer.h"
#include "runtime/scene/Component.h"

class AttackAbility;
class AttackAbilityMaster;
class Dragon;

class Master : public rt::Component {
public:
    float RotateSpeed = 10.f;  // degrees per second round the tower
    Timer AttackRate{Timer::TimerType::Scalable, 1.f};
    rt::Ref<AttackAbilityMaster> attackAbil;
    rt::Ref<AttackAbility> attackAbil2;
    rt::Ref<::Dragon> dragonInfo;
    rt::Ref<rt::GameObject> Dragon;  // the dragon to face, or a part of it
    bool attack = true;

    void Start() override;
    void Update() override;
};
