// The dragon of a boss fight: a state machine that runs a fixed, repeating list of attack and
// exposure states, pausing between two states, until the head target's hit points run out; then
// it comes down if it flies, plays its death, leaves a chest and a shower of gold, and the level
// is won. DragonBoss3 and DragonBoss4 only replace the list of states.
#pragma once

#include "core/StateMachine.h"
#include "core/Timer.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/scene/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <string_view>
#include <vector>

namespace rt {
class Animation;
class Collider;
class ParticleSystem;
}  // namespace rt
class AchievementDragonBase;
class FallingObjectManager;
class LavaPlatform;

class Dragon : public rt::Component {
public:
    rt::Ref<rt::GameObject> Head;  // carries the DragonHead platform and its collider
    rt::Ref<rt::GameObject> Fireball;  // template
    rt::AudioClipPtr SoundRawr;
    rt::AudioClipPtr SoundShootFireball;
    rt::Ref<rt::GameObject> TreasureChest;  // template
    rt::Ref<rt::GameObject> ChestSpot;
    rt::AudioClipPtr DragonDie;
    rt::AudioClipPtr VictoryMusic;
    rt::Ref<rt::GameObject> FireballSpawnPoint;  // fireballs appear 1 unit below it
    rt::Ref<rt::GameObject> LerpTo;              // the point in the air the dragon flies to
    float LerpTime = 1.5f;
    glm::vec3 startingPos{0.f};  // the resting position, read before the first frame
    float StateChangeTime = 2.f;
    Timer FireBallIntervalTimer{Timer::TimerType::Scalable, 3.f};
    int NumberOfFireBallsToShoot = 3;
    float RotationAmount = 45.f;
    float HeadLerpTime = 1.f;
    float HeadStickOutTime = 5.f;
    glm::quat StartingRot{1.f, 0.f, 0.f, 0.f};  // the resting rotation, read before the first frame
    rt::Ref<rt::ParticleSystem> MouthFire;
    Timer SkyFireBallIntervalTimer;
    Timer DelayTimeBetweenParticleAndSpawner;
    rt::Ref<rt::Collider> FireBreathBeam;
    rt::Ref<rt::ParticleSystem> FlameThrowerParticle;
    rt::AudioClipPtr flameThrowerSound;
    rt::AudioClipPtr fireIntoSkySound;
    float FlameThrowerRotateSpeed = 20.f;
    Timer FlameThrowerTime;
    Timer LavaPlatTimer;
    std::vector<rt::Ref<LavaPlatform>> lavaPlats;
    bool IsInAir = false;
    // Set once at death; each dragon starts alive, so a boss scene loaded again can be won again.
    bool IsDead = false;
    rt::Ref<AchievementDragonBase> dragonAchievement;

    const rt::AudioClipPtr& FlameThrowerSound() const { return flameThrowerSound; }
    const rt::AudioClipPtr& FireIntoSkySound() const { return fireIntoSkySound; }
    StateMachine<Dragon*>* m_stateMachine() const { return machine_.machine.get(); }

    void Awake() override;
    void Start() override;
    void Update() override;

    // Roar, no state for StateChangeTime seconds, then the next state of the list.
    void NextState();
    // No state for StateChangeTime seconds, then `newState`.
    void ChangeState(State<Dragon*>* newState);
    void ShootFireball();
    void CleanStateMachine();
    // Called by the head target at no hit points; a second call is ignored.
    void Die();
    // Waits while the gold shower glitters, then ends the level.
    rt::Co EndLevelWhenParticlesStop();
    virtual void SetStates();

    // What the states ask of their dragon.
    void CrossFade(std::string_view clip);
    bool IsClipPlaying(std::string_view clip) const;
    bool IsAnimating() const;
    // The head as a platform that hurts the dragon when bounced on; off also takes its collider.
    void SetHeadPlatform(bool on);
    void AttachToTower();
    void SetOwnAudio(bool on);
    // The falling-object manager of the directory's obstacle spawner, if there is one.
    FallingObjectManager* ObstacleSpawner() const;
    static void SetEmission(const rt::Ref<rt::ParticleSystem>& particles, bool on);
    rt::Animation* animation() const;

protected:
    // The two cycles: up, tilt, fireballs, tilt back, down and the head out; or, on the ground,
    // fire into the sky, the head out, the flame thrower and the head in.
    void AddFlightCycle();
    void AddGroundCycle();
    // Creates a state owned by this dragon and appends it to the list.
    template <class S>
    void AddState() {
        machine_.owned.push_back(std::make_unique<S>());
        machine_.machine->States.push_back(machine_.owned.back().get());
    }

private:
    rt::Co DoNextState();
    rt::Co DoChangeState(State<Dragon*>* newState);
    rt::Co Kill(bool inAir);
    void SetUpClips();

    // What a running dragon owns; a copy (a clone of a template) starts without it.
    struct Machine {
        std::unique_ptr<StateMachine<Dragon*>> machine;
        std::vector<std::unique_ptr<State<Dragon*>>> owned;
        Machine() = default;
        Machine(const Machine&) {}
        Machine& operator=(const Machine&) { return *this; }
    };
    Machine machine_;
};
