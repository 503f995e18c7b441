// The final-fight ally's own caster: bolts from the ally's cast point at the nearest of its own
// targets (AttackableTargetMaster) within range, which list and unlist themselves; free of charge
// and called on the ally's rhythm. Targets that died are taken out, with an explosion, once the
// bolts of a cast are over.
#pragma once

#include "core/Timer.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/scene/Component.h"

#include <vector>

class AttackableTargetMaster;
class LightningAttackMaster;

class AttackAbilityMaster : public rt::Component {
public:
    static constexpr int MaxBolts = 5;

    rt::AudioClipPtr attackSound;
    rt::AudioClipPtr attackLaunchSound;
    int numberOfLightningBolts = 1;
    rt::Ref<rt::GameObject> lightningBoltTemplate;  // carries a LightningAttackMaster
    rt::Ref<rt::GameObject> explosionParticle;      // template, shown for 1 s where a target is taken out
    std::vector<rt::Ref<AttackableTargetMaster>> targets;  // per bolt
    std::vector<rt::Ref<AttackableTargetMaster>> targetsInRange;
    std::vector<rt::Ref<AttackableTargetMaster>> removableTargets;
    bool turnOnAttack = false;
    Timer attackDuration{Timer::TimerType::Scalable, 0.2f};
    std::vector<rt::Ref<LightningAttackMaster>> lightningBolts;
    float attackRange = 15.f;
    int damageValue = 10;

    void Start() override;
    void LateUpdate() override;

    // Casts unless the previous cast's bolts are still showing.
    void ActivateAttackCheck();
    void AddTarget(AttackableTargetMaster* target);
    // Marks the target for leaving the list once no bolts are showing.
    void RemoveTarget(AttackableTargetMaster* target);
    void CheckClosestEnemie();
    void ClearTargetsList();

private:
    void TakeOutRemovableTargets();
    rt::Co GenerateParticle(glm::vec3 position, glm::quat rotation);
    void Play(const rt::AudioClipPtr& clip);
};
