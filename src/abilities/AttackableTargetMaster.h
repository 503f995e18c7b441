// A target of the final-fight ally's own caster: listed with the caster while within its range of
// the ally, struck for hit points, and on death it drops a pickup and takes its holder (the
// parent) away; its own object goes with an explosion when the caster takes it out after a cast.
// An immortal one is struck but never hurt.
#pragma once

#include "runtime/scene/Component.h"

#include <vector>

class AttackAbilityMaster;

class AttackableTargetMaster : public rt::Component {
public:
    int hitPoints = 10;
    bool destroyed = false;
    rt::Ref<AttackAbilityMaster> attackAbility;  // the caster on the directory's Master object
    float distance = 0.f;
    bool inRange = false;
    std::vector<rt::Ref<rt::GameObject>> toSpawn;
    bool IsImmortal = false;

    void Start() override;
    void Update() override;

    void ApplyDamage(int damage);
    virtual void Die();
    void SpawnCoins();
    void CheckRange();

    // Orders by distance, targets that no longer exist first: negative, 0 or positive.
    static int Compare(const AttackableTargetMaster* a, const AttackableTargetMaster* b);
};
