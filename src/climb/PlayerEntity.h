// The avatar: its jump, the ascend potion's flight, hits, death and revival with a stored life.
#pragma once

#include "core/Timer.h"
#include "social/Achievement.h"
#include "runtime/scene/Component.h"

#include <string>

namespace rt {
// Declares the avatar's state and the calls that other climb code makes on it. Three overlapping
// flags carry most of the state: m_IsDead is final unless a hit's recovery clears it, m_IsReviving
// covers both hits and revivals, and IsGoingUp shields a potion flight from either. Readers should
// pick between isDead, which includes reviving, and InRun, which does not mind it.
class Rigidbody;
class Collider;
class ParticleSystem;
}  // namespace rt

class PlayerEntity : public rt::Component {
public:
    int life = 3;
    float JumpForce = 500.f;
    std::string DeathSound;
    std::string JumpSound;
    std::string LoseCoinSound;
    rt::Ref<rt::GameObject> avatar;
    // Started by each jump; IsPushingGround is true until its 0.1 runs out.
    Timer pushingGround{Timer::TimerType::Scalable, 0.1f};
    bool isDashing = false;
    rt::Ref<rt::GameObject> respawnPosition;
    bool m_IsDead = false;
    bool m_IsReviving = false;
    rt::Ref<rt::GameObject> m_Shield;
    Timer PotionTimer;
    bool IsGoingUp = false;
    // Upper limit on the speed during thrust, in units per second.
    float PotionMaxVelocity = 21.f;
    float GoingUpAcceleration = 3.f;
    bool IsDoomed = false;
    // AscendCeiling is a world height and counts only while this is set.
    bool UseAscendCeiling = false;
    float AscendCeiling = 0.f;
    float deathPercentageOfLoss = 0.2f;
    // How long a hit keeps the collider off.
    Timer ReawakenTimer;
    rt::Ref<rt::ParticleSystem> ihurtowe;
    Achievement achievementTwoHundredThousand = Achievement::FromCatalogue(AchievementNumber::TwoHundredThousandInTotal);
    Achievement achievementFiveHundredThousand = Achievement::FromCatalogue(AchievementNumber::FiveHundredThousandInTotal);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    void Jump();
    bool IsJumping() const;
    // True while the timer is still running, hence the negation.
    bool IsPushingGround() const { return !pushingGround.checkTimer(); }
    bool IsFalling() const;
    bool IsDashing() const { return isDashing; }
    void ActivateDash() { isDashing = true; }
    void DeactivateDash() { isDashing = false; }
    void HitByAnObstacle();
    void Die();
    bool Revive();
    void SetPotionActive(bool toSet);
    void ActivateReviveState();
    void DeactivateReviveState();
    bool isDead() const { return m_IsDead || m_IsReviving; }
    // The run goes on: the avatar has not died and no end screen has put it away.
    bool InRun() const { return !m_IsDead && gameObject().activeInHierarchy(); }
    void AchievementsCheck();

private:
    rt::Co CenterPlayer(float time);
    rt::Co FlashCharacter();
    rt::Rigidbody* Body() const;
    void SetColliderEnabled(bool enabled);
    void PlayAt(const std::string& clip, rt::GameObject* emitter);

    // Kept so that CenterPlayer can end the endless blinking.
    rt::SequenceHandle flashing_;
};
