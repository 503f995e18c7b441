// The lightning attack: one bolt per upgrade level from a cast point, striking the nearest targets
// in range, paid per attack, with a short duration in which no new attack starts. The player's sits
// on the tower's object; a computer-driven caster (non-player mode) serves the final fight.
#pragma once

#include "climb/TowerAbility.h"
#include "core/Timer.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/scene/Component.h"

#include <vector>

class AttackableTarget;
class ControllerBase;
class LightningAttack;

class AttackAbility : public rt::Component, public TowerAbility {
public:
    static constexpr int MaxAttackLevel = 5;

    rt::AudioClipPtr attackSound;        // the strike
    rt::AudioClipPtr attackLaunchSound;  // the cast
    int numberOfLightningBolts = 1;      // the player's comes from the stored attack level
    rt::Ref<rt::GameObject> lightningBoltTemplate;
    rt::Ref<rt::GameObject> sparkParticle;  // played at the cast
    float attackPrice = 1.f;
    std::vector<rt::Ref<AttackableTarget>> targets;        // per bolt, player mode
    std::vector<rt::Ref<AttackableTarget>> targetsMaster;  // per bolt, non-player mode
    static inline std::vector<rt::Ref<AttackableTarget>> allTargets;
    bool turnOnAttack = false;
    Timer attackDuration{Timer::TimerType::Scalable, 0.2f};
    std::vector<rt::Ref<LightningAttack>> lightningBolts;
    float attackRange = 15.f;
    int damageValue = 10;
    bool firstTime = true;
    Timer tutorialTimer{Timer::TimerType::Scalable, 1.f};  // never armed
    rt::Ref<rt::GameObject> LighitningButton;
    bool isPlayer = true;
    bool deactivated = false;
    bool stopUpdating = false;

    void Start() override;
    void LateUpdate() override;

    void Attack();
    void PlayerAttack();
    void NonPlayerAttack();
    // Player mode: attacks on this frame's attack input; non-player mode: attacks now.
    void ActivateAttackCheck();
    // Gives the bolts their targets, distinct and nearest first within range (left-over bolts strike
    // the nearest again), and strikes them.
    void CheckClosestEnemie();
    void ClearTargetsList();
    void CheckForFirstUsage();
    void CheckIfThereIsEnoughCoins();
    // Removes the Lightning button and stops the caster's work for the rest of the scene.
    void TurnOffGUI() override;
    void SetDeactivated(bool value) override { deactivated = value; }

private:
    rt::Co DisbaleSpark();
    ControllerBase* Controller() const;
    std::vector<rt::Ref<AttackableTarget>>& Slots() { return isPlayer ? targets : targetsMaster; }
    void DrawBolts();
    void Play(const rt::AudioClipPtr& clip);
    static bool OwnsAttack();
};
