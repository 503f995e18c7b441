// The dragon's set-up, its cycle between states, its fireballs and its death.
#include "bosses/Dragon.h"

#include "bosses/DragonFlightStates.h"
#include "bosses/DragonGroundStates.h"
#include "bosses/DragonHeadStates.h"
#include "bosses/DragonHead.h"
#include "climb/ControllerBase.h"
#include "climb/ControllerManager.h"
#include "climb/FallingObjectManager.h"
#include "climb/LavaPlatform.h"
#include "climb/PlayerEntity.h"
#include "core/GameStatistics.h"
#include "core/Mediator.h"
#include "core/MusicManager.h"
#include "core/NewAudioManager.h"
#include "levels/LevelEndTrigger.h"
#include "runtime/anim/Animation.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/physics/Collider.h"
#include "runtime/scene/TypeRegistry.h"
#include "social/AchievementDragonBase.h"

namespace {
// Runs a dragon fight as a state machine fed by timed sequences. Start builds the list of states;
// each change then empties the machine, waits StateChangeTime and enters a state, so Update has
// nothing to run during the pause. The machine refers to its states by raw pointer while
// machine_.owned keeps them alive. Die cuts the cycle short by stopping the sequences, and Kill
// waits out the death animation before it shows the gold, removes the dragon and leaves the chest.
// A missing tower, clip or spawner skips only its own step.
const bool registered = rt::RegisterComponent<Dragon>("Dragon")
                            .Field("Head", &Dragon::Head)
                            .Field("Fireball", &Dragon::Fireball)
                            .Field("SoundRawr", &Dragon::SoundRawr)
                            .Field("SoundShootFireball", &Dragon::SoundShootFireball)
                            .Field("TreasureChest", &Dragon::TreasureChest)
                            .Field("ChestSpot", &Dragon::ChestSpot)
                            .Field("DragonDie", &Dragon::DragonDie)
                            .Field("VictoryMusic", &Dragon::VictoryMusic)
                            .Field("FireballSpawnPoint", &Dragon::FireballSpawnPoint)
                            .Field("LerpTo", &Dragon::LerpTo)
                            .Field("LerpTime", &Dragon::LerpTime)
                            .Field("StateChangeTime", &Dragon::StateChangeTime)
                            .Field("FireBallIntervalTimer", &Dragon::FireBallIntervalTimer)
                            .Field("NumberOfFireBallsToShoot", &Dragon::NumberOfFireBallsToShoot)
                            .Field("RotationAmount", &Dragon::RotationAmount)
                            .Field("HeadLerpTime", &Dragon::HeadLerpTime)
                            .Field("HeadStickOutTime", &Dragon::HeadStickOutTime)
                            .Field("MouthFire", &Dragon::MouthFire)
                            .Field("SkyFireBallIntervalTimer", &Dragon::SkyFireBallIntervalTimer)
                            .Field("DelayTimeBetweenParticleAndSpawner", &Dragon::DelayTimeBetweenParticleAndSpawner)
                            .Field("FireBreathBeam", &Dragon::FireBreathBeam)
                            .Field("FlameThrowerParticle", &Dragon::FlameThrowerParticle)
                            .Field("flameThrowerSound", &Dragon::flameThrowerSound)
                            .Field("fireIntoSkySound", &Dragon::fireIntoSkySound)
                            .Field("FlameThrowerRotateSpeed", &Dragon::FlameThrowerRotateSpeed)
                            .Field("FlameThrowerTime", &Dragon::FlameThrowerTime)
                            .Field("LavaPlatTimer", &Dragon::LavaPlatTimer)
                            .Field("lavaPlats", &Dragon::lavaPlats)
                            .Method("Die", &Dragon::Die)
                            .Done();

// The clips the dragon sets up, each only if the animation has it.
struct ClipSetup {
    const char* name;
    int layer;
    bool additive;
    rt::WrapMode wrap;  // Default: as authored
    // Written to the clip even when it is 1, so an authored speed is always replaced; a negative
    // value plays the clip backwards.
    float speed;
};
// The neck clips are additive on layer 1, so the neck can move on top of a body clip. The two
// death clips have layer 2 to themselves and leave their blend mode and wrap mode as authored.
constexpr ClipSetup kClipSetup[] = {
    {"neck_headout", 1, true, rt::WrapMode::ClampForever, 1.f},
    {"neck_bringin", 1, true, rt::WrapMode::Once, -1.f},
    {"neck_rotatedown", 1, true, rt::WrapMode::ClampForever, 1.f},
    {"neck_fly_flamethrow_DURING", 1, true, rt::WrapMode::Loop, 1.f},
    {"neck_fly_flamethrow_OUT", 1, true, rt::WrapMode::Once, 1.f},
    {"neck_fly_flamethrow_IN", 1, true, rt::WrapMode::Once, 1.f},
    {"ground_death", 2, false, rt::WrapMode::Default, 1.f},
    {"flying_death", 2, false, rt::WrapMode::Default, 1.f},
};

// Clips a dying dragon stops at once; the others end by themselves.
constexpr const char* kStoppedAtDeath[] = {"ground_idle", "flying_idle", "neck_headout", "neck_rotatedown",
                                           "neck_fly_flamethrow_DURING"};

constexpr float kCrossFadeSeconds = 0.3f;

// Null when there is no directory or no tower; callers then leave the object under the parent it
// has.
rt::Transform* TowerTransform() {
    const Mediator* m = Mediator::Instance();
    return m && m->Tower ? &m->Tower->transform() : nullptr;
}

void Play(const rt::AudioClipPtr& clip, rt::GameObject& emitter) {
    if (clip) NewAudioManager::PlaySound(clip->name, &emitter, -1.f);
}
}  // namespace

void Dragon::Awake() {
    // A fight starts unwon. The flag is left set by a dragon killed before (only climbing levels
    // reset it), and a set flag would turn the avatar's fall into a win.
    LevelEndTrigger::LevelComplete = false;
}

// The order matters: the machine must exist before SetStates, because AddState writes straight
// into its list, and the list must be filled before the first DoNextState reaches Next.
void Dragon::Start() {
    dragonAchievement = GetComponent<AchievementDragonBase>();
    SetEmission(MouthFire, false);
    if (FireBreathBeam) FireBreathBeam->SetEnabled(false);
    // The resting pose is taken here, before a state has had a chance to move or turn the dragon.
    startingPos = transform().position();
    StartingRot = transform().rotation();
    machine_.machine = std::make_unique<StateMachine<Dragon*>>(this);
    // Cleared only after the old machine has been replaced, so no machine is left holding pointers
    // to the states freed here.
    machine_.owned.clear();
    SetStates();
    StartSequence(DoNextState());
    SetUpClips();
}

// Virtual, and called from Start rather than a constructor, so a derived dragon's own list is the
// one that gets built.
void Dragon::SetStates() { AddFlightCycle(); }

// The order of these calls is the order of the fight. The head comes out only after DragonGoDown.
// If every state ends through NextState, the eight pauses at the default 2 seconds add 16 seconds
// to one round.
void Dragon::AddFlightCycle() {
    AddState<DragonGoUp>();
    AddState<DragonRotateForward>();
    AddState<DragonFlyAndShoot>();
    AddState<DragonRotateBackward>();
    AddState<DragonGoDown>();
    AddState<DragonStickOutHead>();
    AddState<DragonHeadStuckOut>();
    AddState<DragonRetractHead>();
}

// The flame thrower sits between putting the head out and drawing it in, so the head is exposed
// while it burns. The head states are new instances, since AddState creates one for each call.
void Dragon::AddGroundCycle() {
    AddState<DragonShootFireIntoSky>();
    AddState<DragonStickOutHead>();
    AddState<DragonFlameThrower>();
    AddState<DragonRetractHead>();
}

void Dragon::SetUpClips() {
    rt::Animation* anim = animation();
    if (!anim) return;
    // A clip the animation lacks is passed over, so dragons with different sets of clips can share
    // the table. A false additive flag leaves the blend mode alone rather than resetting it.
    for (const ClipSetup& c : kClipSetup) {
        rt::AnimationState* s = anim->State(c.name);
        if (!s) continue;
        s->layer = c.layer;
        if (c.additive) s->blendMode = rt::AnimationBlendMode::Additive;
        if (c.wrap != rt::WrapMode::Default) s->wrapMode = c.wrap;
        s->speed = c.speed;
    }
}

void Dragon::Update() {
    if (machine_.machine && machine_.machine->CurrentState) machine_.machine->Update();
}

void Dragon::NextState() { StartSequence(DoNextState()); }

void Dragon::ChangeState(State<Dragon*>* newState) { StartSequence(DoChangeState(newState)); }

rt::Co Dragon::DoNextState() {
    Play(SoundRawr, gameObject());
    // The old state is left before the pause, not after it, so it gets no more updates while the
    // dragon waits.
    CleanStateMachine();
    auto pause = rt::WaitSeconds(StateChangeTime);
    co_await pause;
    if (machine_.machine) machine_.machine->Next();
}

// Works like DoNextState but without the roar, and with the state named by the caller. The pointer
// is kept across the pause, so the state must still exist StateChangeTime seconds later.
rt::Co Dragon::DoChangeState(State<Dragon*>* newState) {
    CleanStateMachine();
    auto pause = rt::WaitSeconds(StateChangeTime);
    co_await pause;
    if (machine_.machine) machine_.machine->ChangeCurrentState(newState);
}

void Dragon::CleanStateMachine() {
    if (machine_.machine) machine_.machine->ChangeCurrentState(nullptr);
}

void Dragon::ShootFireball() {
    if (!Fireball || !FireballSpawnPoint) return;
    const glm::vec3 at = FireballSpawnPoint->transform().position() + glm::vec3(0.f, -1.f, 0.f);
    rt::GameObject* ball = rt::Instantiate(*Fireball, at, glm::quat(1.f, 0.f, 0.f, 0.f));
    // As a child of the tower the ball turns with it; without a tower it is still fired, but does
    // not follow any turn.
    if (rt::Transform* tower = TowerTransform()) ball->transform().SetParent(tower, true);
    Play(SoundShootFireball, gameObject());
}

// The guard makes the win count once: the statistics, the achievement and the death sequence all
// lie behind it.
void Dragon::Die() {
    if (IsDead) return;
    GameStatistics::Add(GameStatistics::kBossesBeaten);
    if (dragonAchievement && dragonAchievement->GetDragonAchievement()) dragonAchievement->UnlockDragonAchievement();
    // Set at the start of the death, not its end, so an avatar that falls while the dragon is
    // still dying has already won.
    LevelEndTrigger::LevelComplete = true;
    FallingObjectManager* spawner = ObstacleSpawner();
    if (spawner) {
        spawner->DisableAllObjects();
        rt::Destroy(spawner);
    }
    IsDead = true;
    // Ends a pending DoNextState or DoChangeState, which would otherwise wake after its pause and
    // put a living state into a dead dragon. It must come before Kill is started below, or it
    // would stop that too.
    StopAllSequences();
    CleanStateMachine();
    // Read before the fall below lands it: a dragon killed in the air plays its flying death.
    const bool inAir = IsInAir;
    if (IsInAir && machine_.machine) {
        // Added to the owned states but not to the machine's list: the dying descent needs an
        // owner, yet must never come up as part of the cycle.
        machine_.owned.push_back(std::make_unique<DragonGoDownAndDie>());
        machine_.machine->ChangeCurrentState(machine_.owned.back().get());
    }
    SetEmission(MouthFire, false);
    if (FireBreathBeam) FireBreathBeam->SetEnabled(false);
    StartSequence(Kill(inAir));
    // Removed only at the end of the frame: until then it must drop nothing more.
    if (spawner) spawner->SetEnabled(false);
    if (MusicManager* music = MusicManager::Instance())
        if (music->_source) music->_source->Stop();
    Play(DragonDie, gameObject());
    Play(VictoryMusic, gameObject());
}

// Takes the flag as an argument because IsInAir may have changed by the time it would be read
// here.
rt::Co Dragon::Kill(bool inAir) {
    if (rt::Animation* anim = animation()) {
        CrossFade(inAir ? "flying_death" : "ground_death");
        // The wait below lasts as long as any clip plays, so a looping clip such as
        // neck_fly_flamethrow_DURING would hold up the ending forever if it were not stopped.
        for (const char* clip : kStoppedAtDeath)
            if (anim->State(clip)) anim->Stop(clip);
    }
    // Without an animation this is false at once, and the gold and the chest follow without delay.
    while (IsAnimating()) {
        auto next = rt::NextFrame();
        co_await next;
    }
    if (const Mediator* m = Mediator::Instance()) {
        if (m->GoldSpawner) m->GoldSpawner->SetActive(true);
        if (m->GoldParticle) m->GoldParticle->SetActive(true);
    }
    // Removal happens at the end of the frame, so the chest template and its spot can still be
    // read below.
    rt::Destroy(&gameObject());
    if (TreasureChest && ChestSpot) {
        rt::GameObject* chest = rt::Instantiate(*TreasureChest, ChestSpot->transform().position(), glm::quat(1.f, 0.f, 0.f, 0.f));
        if (rt::Transform* tower = TowerTransform()) chest->transform().SetParent(tower, true);
    }
    StartSequence(EndLevelWhenParticlesStop());
}

rt::Co Dragon::EndLevelWhenParticlesStop() {
    for (;;) {
        // Looked up anew each frame, so nothing is held across the wait. A missing directory, gold
        // object or particle system ends the wait instead of prolonging it.
        const Mediator* m = Mediator::Instance();
        const rt::ParticleSystem* glitter = m && m->GoldParticle ? m->GoldParticle->GetComponent<rt::ParticleSystem>() : nullptr;
        if (!glitter || !glitter->IsAlive()) break;
        auto next = rt::NextFrame();
        co_await next;
    }
    Mediator* m = Mediator::Instance();
    if (!m) co_return;
    if (m->WinScreen) m->WinScreen->SetActive(true);
    if (m->Tower)
        if (ControllerBase* c = m->Tower->GetTowerController()) c->SetEnabled(false);
    if (m->Player) m->Player->gameObject().SetActive(false);
}

// Asks for the clip first, so a name the animation lacks leaves the current pose running.
void Dragon::CrossFade(std::string_view clip) {
    rt::Animation* anim = animation();
    if (anim && anim->State(clip)) anim->CrossFade(clip, kCrossFadeSeconds);
}

bool Dragon::IsClipPlaying(std::string_view clip) const {
    const rt::Animation* anim = animation();
    return anim && anim->IsPlaying(clip);
}

// True while any clip plays, on whatever layer; use IsClipPlaying to wait for a particular one.
bool Dragon::IsAnimating() const {
    const rt::Animation* anim = animation();
    return anim && anim->isPlaying();
}

// The two directions differ: off disables both the platform and the collider, while on enables
// only the platform and does not touch the collider here.
void Dragon::SetHeadPlatform(bool on) {
    if (!Head) return;
    if (auto* platform = Head->GetComponent<DragonHead>()) platform->SetEnabled(on);
    if (!on)
        if (auto* collider = Head->GetComponent<rt::Collider>()) collider->SetEnabled(false);
}

void Dragon::AttachToTower() {
    if (rt::Transform* tower = TowerTransform()) transform().SetParent(tower, true);
}

void Dragon::SetOwnAudio(bool on) {
    if (auto* source = GetComponent<rt::AudioSource>()) source->SetEnabled(on);
}

// Null is an ordinary answer, for a level without a spawner or one whose spawner lacks the
// manager, so callers must check it.
FallingObjectManager* Dragon::ObstacleSpawner() const {
    const Mediator* m = Mediator::Instance();
    return m && m->ObstacleSpawner ? m->ObstacleSpawner->GetComponent<FallingObjectManager>() : nullptr;
}

void Dragon::SetEmission(const rt::Ref<rt::ParticleSystem>& particles, bool on) {
    if (particles) particles->enableEmission = on;
}

rt::Animation* Dragon::animation() const { return GetComponent<rt::Animation>(); }
