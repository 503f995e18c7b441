// Anything the lightning can strike: hit points, its distance from the avatar (and from the final
// fight's caster), and what it leaves when destroyed. Every live target is listed in
// AttackAbility::allTargets. Targets with their own hurt and death (the dragon's head) derive from it.
#pragma once

#include "runtime/scene/Component.h"

#include <glm/vec3.hpp>

#include <vector>

class AttackAbility;

class AttackableTarget : public rt::Component {
public:
    int hitPoints = 10;
    rt::Ref<AttackAbility> attackAbility;  // the player's, found before the first frame
    float distance = 1000000.f;
    float masterDistance = 1000000.f;
    std::vector<rt::Ref<rt::GameObject>> toSpawn;  // pickups, one dropped on death
    rt::Ref<rt::GameObject> ParticleDestruction;    // effect left where it is destroyed

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    virtual void ApplyDamage(int damage);
    virtual void ApplyDamageMaster(int damage);
    // Drops a pickup, leaves the destruction effect, takes its holder (the parent) away with it and
    // stops being a target.
    virtual void Die();
    void SpawnCoins();
    // One of `toSpawn`, chosen uniformly, dropped at `at` with a body, turning with the tower.
    static void DropOneOf(const std::vector<rt::Ref<rt::GameObject>>& toSpawn, glm::vec3 at);
    // Refreshes the distances (once there is a player's attack, or at no hit points).
    void CheckRange();
    float GetDistance() const { return distance; }
    float GetMasterDistance() const { return masterDistance; }

    // Orders by distance, targets that no longer exist first: negative, 0 or positive.
    static int Compare(const AttackableTarget* a, const AttackableTarget* b);
    static int CompareMaster(const AttackableTarget* a, const AttackableTarget* b);
};
