// The avatar's motion, hits, deaths and revives.
#include "climb/PlayerEntity.h"

#include "climb/CoinTracker.h"
#include "climb/ControllerBase.h"
#include "climb/ControllerManager.h"
#include "climb/DashControl.h"
#include "climb/InGameInterfaceManager.h"
#include "climb/RunRecap.h"
#include "core/ConstStrings.h"
#include "core/GameSettings.h"
#include "core/GameStatistics.h"
#include "core/Mediator.h"
#include "core/NewAudioManager.h"
#include "core/StoredValues.h"
#include "economy/Bank.h"
#include "levels/LevelEndTrigger.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/render/Camera.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/time/Time.h"

namespace {
// Runs the avatar's jumps, potion flight, hits and deaths through a few flags that the methods
// share. SetPotionActive starts a flight, which FixedUpdate drives and ends; hits and deaths are
// ignored until then. A hit switches the collider off until Update sees its timer run out. Die
// first tries Revive, which spends a stored life and starts two sequences: CenterPlayer carries
// the avatar back and ends the revival, while FlashCharacter blinks the model. Without a revival,
// Die stops the tower's controller and opens an end screen.
const bool registered = rt::RegisterComponent<PlayerEntity>("PlayerEntity")
                            .Field("life", &PlayerEntity::life)
                            .Field("JumpForce", &PlayerEntity::JumpForce)
                            .Field("DeathSound", &PlayerEntity::DeathSound)
                            .Field("JumpSound", &PlayerEntity::JumpSound)
                            .Field("LoseCoinSound", &PlayerEntity::LoseCoinSound)
                            .Field("m_Shield", &PlayerEntity::m_Shield)
                            .Field("PotionTimer", &PlayerEntity::PotionTimer)
                            .Field("PotionMaxVelocity", &PlayerEntity::PotionMaxVelocity)
                            .Field("GoingUpAcceleration", &PlayerEntity::GoingUpAcceleration)
                            .Field("UseAscendCeiling", &PlayerEntity::UseAscendCeiling)
                            .Field("AscendCeiling", &PlayerEntity::AscendCeiling)
                            .Field("deathPercentageOfLoss", &PlayerEntity::deathPercentageOfLoss)
                            .Field("ReawakenTimer", &PlayerEntity::ReawakenTimer)
                            .Field("ihurtowe", &PlayerEntity::ihurtowe)
                            .Method("Jump", &PlayerEntity::Jump)
                            .Method("HitByAnObstacle", &PlayerEntity::HitByAnObstacle)
                            .Method("Die", &PlayerEntity::Die)
                            .Done();
}  // namespace

rt::Rigidbody* PlayerEntity::Body() const { return GetComponent<rt::Rigidbody>(); }

void PlayerEntity::SetColliderEnabled(bool enabled) {
    if (auto* c = GetComponent<rt::Collider>()) c->SetEnabled(enabled);
}

void PlayerEntity::PlayAt(const std::string& clip, rt::GameObject* emitter) {
    NewAudioManager::PlaySound(clip, emitter, -1.f);
}

void PlayerEntity::Awake() {
    // The stored count replaces whatever the scene set.
    life = StoredValues::GetInt(ConstStrings::Life, 0);
    // Every run starts unwon: the last dragon's win leads straight into the endless climb, which
    // has no roof to clear the flag, and a set flag turns each fall there into a win screen it
    // does not have (and the autopilot into gathering a gold rain that never falls).
    LevelEndTrigger::LevelComplete = false;
}

void PlayerEntity::Start() {
    IsDoomed = false;
    rt::Transform* male = transform().Find("Male");
    rt::Transform* female = transform().Find("Female");
    // Any stored value other than Male selects the female model. The unused model is destroyed,
    // and the kept one is what the revival blinks.
    const bool isFemale = StoredValues::GetInt(ConstStrings::CharacterGender, ConstStrings::Male) != ConstStrings::Male;
    rt::Transform* keep = isFemale ? female : male;
    rt::Transform* drop = isFemale ? male : female;
    if (drop) rt::Destroy(&drop->gameObject());
    if (keep) avatar = &keep->gameObject();
    if (rt::Camera* cam = rt::Camera::main())
        if (rt::Transform* spawn = cam->transform().Find("SpawnPosition")) respawnPosition = &spawn->gameObject();
    if (m_Shield) m_Shield->SetActive(false);
}

void PlayerEntity::Jump() {
    rt::Rigidbody* rb = Body();
    if (!rb) return;
    glm::vec3 v = rb->velocity();
    // The old vertical speed is dropped so that each jump leaves equally fast: falling at 12 with
    // a JumpForce of 15, the avatar would otherwise rise at only 3.
    v.y = 0.f;
    rb->SetVelocity(v);
    rb->AddForce(glm::vec3(0.f, JumpForce, 0.f), rt::ForceMode::VelocityChange);
    PlayAt(JumpSound, &gameObject());
    // While this timer runs, IsFalling stays false whatever the body's speed.
    pushingGround.activateTimer();
    GameStatistics::Add(GameStatistics::kJumps);
    RunRecap::NoteJump();
}

bool PlayerEntity::IsJumping() const {
    const rt::Rigidbody* rb = Body();
    return rb && rb->velocity().y > 0.f;
}

bool PlayerEntity::IsFalling() const {
    const rt::Rigidbody* rb = Body();
    return rb && rb->velocity().y < 0.f && !IsPushingGround();
}

void PlayerEntity::SetPotionActive(bool toSet) {
    rt::Rigidbody* rb = Body();
    // The shield goes down on both paths and comes back only if a flight really starts, so a dead
    // or reviving avatar gets none.
    if (m_Shield) m_Shield->SetActive(false);
    if (rb) rb->useGravity = !toSet;
    IsGoingUp = toSet;
    if (toSet && !m_IsDead && !m_IsReviving) {
        // The flight starts from rest, so an earlier fall does not eat into the thrust.
        if (rb) rb->SetVelocity(glm::vec3(0.f));
        PotionTimer.activateTimer();
        if (m_Shield) m_Shield->SetActive(true);
    }
}

void PlayerEntity::FixedUpdate() {
    if (!IsGoingUp) return;
    rt::Rigidbody* rb = Body();
    if (!rb) return;
    const bool thrustOver = PotionTimer.checkTimer();
    const bool atCeiling = UseAscendCeiling && transform().position().y >= AscendCeiling;
    // The thrust's force acts in the world's step after this one. So the limit is held for the
    // speed that step leaves, and at the ceiling no force is added: held for the speed before the
    // step, the avatar would fly a step's thrust (0.6 units/s with the avatar's own) above the
    // limit, and creep up through the ceiling at that speed.
    if (!thrustOver && !atCeiling) {
        const float dt = rt::Time::fixedDeltaTime();
        // The step time enters twice, once in the force and once in the speed it yields: at 1500,
        // a step of 0.02 s and mass 1, the force is 30 and the gain 0.6 units/s. A mass of 0 or
        // less counts as 1 to avoid a bad division.
        const float force = GoingUpAcceleration * dt;
        const glm::vec3 after = rb->velocity() + glm::vec3(0.f, force * dt / (rb->mass > 0.f ? rb->mass : 1.f), 0.f);
        if (glm::dot(after, after) > PotionMaxVelocity * PotionMaxVelocity)
            rb->SetVelocity(glm::vec3(0.f, PotionMaxVelocity, 0.f));
        else
            rb->AddForce(glm::vec3(0.f, force, 0.f), rt::ForceMode::Force);
    } else if (thrustOver && rb->velocity().y <= 0.f) {
        // The flight outlasts the thrust: gravity slows the climb first, and only when the avatar
        // stops rising can it be hit or die again.
        SetPotionActive(false);
    }
    rb->useGravity = thrustOver;
    // Holds the avatar still at the ceiling; with no upward speed left, the flight ends as soon as
    // the thrust time is over.
    if (atCeiling) rb->SetVelocity(glm::vec3(0.f));
}

void PlayerEntity::Update() {
    AchievementsCheck();
    // Only a hit starts this timer, and a revival that finishes first clears IsDoomed, so the
    // recovery does not run a second time.
    if (IsDoomed && ReawakenTimer.checkTimer()) {
        IsDoomed = false;
        m_IsDead = false;
        m_IsReviving = false;
        SetColliderEnabled(true);
    }
}

// A hit costs coins, not a life. With the collider off the avatar cannot land until ReawakenTimer
// ends, and m_IsReviving keeps the off-screen count at zero meanwhile.
void PlayerEntity::HitByAnObstacle() {
    if (IsGoingUp) return;
    IsDoomed = true;
    SetColliderEnabled(false);
    if (rt::Rigidbody* rb = Body()) rb->SetVelocity(glm::vec3(0.f));
    m_IsReviving = true;
    if (ControllerManager* cm = ControllerManager::Instance())
        for (const auto& c : cm->gameObject().components())
            if (auto* dash = dynamic_cast<DashControl*>(c.get())) dash->StopDash();
    ReawakenTimer.activateTimer();
    if (InGameInterfaceManager* hud = InGameInterfaceManager::Instance())
        hud->ReduceCoinCollectedInGame(deathPercentageOfLoss);
    if (CoinTracker::NumCoins > 0.f) {
        if (!LoseCoinSound.empty()) PlayAt(LoseCoinSound, &gameObject());
        if (ihurtowe) ihurtowe->Play();
    }
}

void PlayerEntity::Die() {
    // Testing m_IsDead keeps a repeated call from opening the end screen again.
    if (IsGoingUp || m_IsDead) return;
    m_IsReviving = true;
    if (Revive()) return;
    PlayAt(DeathSound, nullptr);
    m_IsDead = true;
    Mediator* m = Mediator::Instance();
    if (m && m->Tower)
        if (ControllerBase* c = m->Tower->GetTowerController()) c->SetEnabled(false);
    // Deactivating the object also makes InRun false, which is what stops the pause menu from
    // opening over the end screen.
    gameObject().SetActive(false);
    if (m) {
        // A fall after the level is complete counts as a win.
        const rt::Ref<rt::GameObject>& screen = LevelEndTrigger::LevelComplete ? m->WinScreen : m->FailScreen;
        if (screen) screen->SetActive(true);
    }
}

bool PlayerEntity::Revive() {
    const int lives = StoredValues::GetInt(ConstStrings::Life, 0);
    if (lives == 0) return false;
    // Checked before anything is spent, so a fall after the win costs no life.
    if (LevelEndTrigger::LevelComplete) return false;
    // The HUD gets the count before the loss, while the store gets one less: with 3 lives it is
    // handed 3 and 2 is saved.
    if (InGameInterfaceManager* hud = InGameInterfaceManager::Instance()) hud->RemoveLife(lives);
    rt::Prefs::SetInt(ConstStrings::Life, lives - 1);
    ActivateReviveState();
    StartSequence(CenterPlayer(0.5f));
    // The flashing never ends by itself; CenterPlayer stops it through this handle.
    flashing_ = StartSequence(FlashCharacter());
    return true;
}

void PlayerEntity::ActivateReviveState() {
    if (rt::Rigidbody* rb = Body()) {
        // A kinematic body goes on reporting the velocity it had when it was switched; the fall's
        // would keep the platforms live (and a hot one hitting) while the avatar is carried up.
        rb->SetVelocity(glm::vec3(0.f));
        // Physics must not move the body while CenterPlayer sets its position directly.
        rb->isKinematic = true;
        rb->useGravity = false;
    }
}

void PlayerEntity::DeactivateReviveState() {
    if (rt::Rigidbody* rb = Body()) {
        rb->isKinematic = false;
        rb->useGravity = true;
        // Zeroed after the body is dynamic again, so the avatar drops from rest.
        rb->SetVelocity(glm::vec3(0.f));
    }
    // A hit may have left the collider off before the revival.
    SetColliderEnabled(true);
}

rt::Co PlayerEntity::CenterPlayer(float time) {
    const glm::vec3 startPosition = transform().position();
    float timeElapsed = 0.f;
    while (timeElapsed < time) {
        if (respawnPosition) {
            const glm::vec3 target = respawnPosition->transform().position();
            // Blends from the fixed start to a target read afresh each frame, as the camera may
            // move: 0.25 s into 0.5 s is halfway.
            transform().SetPosition(startPosition + (target - startPosition) * (timeElapsed / time));
        }
        timeElapsed += rt::Time::deltaTime();
        auto next = rt::NextFrame();
        co_await next;
    }
    // For these 3 seconds the avatar hangs in place, still blinking and still counted as dead.
    auto settle = rt::WaitSeconds(3.f);
    co_await settle;
    StopSequence(flashing_);
    IsDoomed = false;
    // The flashing may have been stopped with the model hidden, so it is shown again.
    if (avatar) avatar->SetActive(true);
    m_IsReviving = false;
    DeactivateReviveState();
}

rt::Co PlayerEntity::FlashCharacter() {
    float frequency = 10.f;
    for (;;) {
        // With reduced flashing the model blinks twice a second, and never faster.
        const bool calm = GameSettings::On("reduced_flashing");
        // Each half of a blink lasts this long: 0.1 s at first, then 1/11 s, so the blinking
        // quickens. The setting is read every round, so a change takes effect during a revival.
        const float half = calm ? 0.25f : 1.f / frequency;
        if (avatar) avatar->SetActive(false);
        auto off = rt::WaitSeconds(half);
        co_await off;
        if (avatar) avatar->SetActive(true);
        auto on = rt::WaitSeconds(half);
        co_await on;
        frequency += 1.f;
    }
}

// Runs every frame and adds wallet and bank together: 150000 and 60000 reach the first mark. A
// total past 500000 activates both, and the calls repeat while the total stays there.
void PlayerEntity::AchievementsCheck() {
    const Bank& bank = Bank::Instance();
    const float total = bank.GetWalletMoney() + bank.GetBankMoney();
    if (total >= 200000.f) achievementTwoHundredThousand.ActivateAchievement();
    if (total >= 500000.f) achievementFiveHundredThousand.ActivateAchievement();
}
