// The caster's set-up, payment, choice of targets, strike and bolts.
#include "abilities/AttackAbility.h"

#include "abilities/AbilityCost.h"
#include "abilities/BoltVisual.h"
#include "abilities/AttackableTarget.h"
#include "abilities/LightningAttack.h"
#include "climb/ControllerBase.h"
#include "climb/ControllerManager.h"
#include "climb/PlayerEntity.h"
#include "core/Audio2DManager.h"
#include "core/ConstStrings.h"
#include "core/Mediator.h"
#include "core/NewAudioManager.h"
#include "runtime/log/Log.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/TypeRegistry.h"

#include <algorithm>
#include <string>

namespace {
// Casts lightning for the player or, with isPlayer off, for a computer-driven caster, at the
// targets that list themselves in the static allTargets. Start sizes the slot and bolt arrays to
// the same count, so index i means the same bolt in each. A cast leads to CheckClosestEnemie,
// which fills the slots, applies the damage and sets turnOnAttack; LateUpdate then draws the bolts
// towards those slots until attackDuration is over, and empties them. The player's casts start
// from input polled in LateUpdate or from an outside call, the other mode's only from an outside
// call.
const bool registered = rt::RegisterComponent<AttackAbility>("AttackAbility")
                            .Field("attackSound", &AttackAbility::attackSound)
                            .Field("attackLaunchSound", &AttackAbility::attackLaunchSound)
                            .Field("numberOfLightningBolts", &AttackAbility::numberOfLightningBolts)
                            .Field("lightningBoltTemplate", &AttackAbility::lightningBoltTemplate)
                            .Field("sparkParticle", &AttackAbility::sparkParticle)
                            .Field("attackPrice", &AttackAbility::attackPrice)
                            .Field("attackDuration", &AttackAbility::attackDuration)
                            .Field("attackRange", &AttackAbility::attackRange)
                            .Field("damageValue", &AttackAbility::damageValue)
                            .Field("isPlayer", &AttackAbility::isPlayer)
                            .Field("deactivated", &AttackAbility::deactivated)
                            .Method("Attack", &AttackAbility::Attack)
                            .Method("ActivateAttackCheck", &AttackAbility::ActivateAttackCheck)
                            .Method("TurnOffGUI", &AttackAbility::TurnOffGUI)
                            .Done();

const glm::vec3 kDown{0.f, -1.f, 0.f};
}  // namespace

// Read from the preferences at each call and used in both modes, so a stored level of 0, or none,
// silences the non-player caster too. The number of bolts, by contrast, is read once, in Start.
bool AttackAbility::OwnsAttack() { return rt::Prefs::GetInt(ConstStrings::CurrentAttackLevel, 0) != 0; }

void AttackAbility::Start() {
    // The list is static and may carry entries over from an earlier scene. Targets add themselves
    // in their own Start, which has to come after this line for them to stay listed.
    allTargets.clear();
    if (isPlayer) {
        const int stored = rt::Prefs::GetInt(ConstStrings::CurrentAttackLevel, -1);
        // -1 stands for a level that was never stored and gives 0 bolts. A stored 3 gives 3 bolts;
        // a stored 7 is logged below and ends as 5.
        numberOfLightningBolts = stored == -1 ? 0 : stored;
    }
    // A damaged level (or a mistyped one in the data) must not size the bolts' arrays.
    if (numberOfLightningBolts < 0 || numberOfLightningBolts > MaxAttackLevel) {
        rt::Log::Error("AttackAbility on '" + gameObject().name + "': " + std::to_string(numberOfLightningBolts) +
                       " bolts is outside 0 to " + std::to_string(MaxAttackLevel) + "; held there");
        numberOfLightningBolts = std::clamp(numberOfLightningBolts, 0, MaxAttackLevel);
    }
    if (isPlayer) {
        if (rt::GameObject* button = rt::GameObject::Find("Lightning button")) LighitningButton = button;
        // The per-frame price check skips a caster without bolts, so at level 0 the button stays
        // as it is set here.
        if (numberOfLightningBolts == 0 && LighitningButton) LighitningButton->SetActive(false);
    }
    const auto bolts = static_cast<size_t>(numberOfLightningBolts);
    targets.assign(bolts, nullptr);
    targetsMaster.assign(bolts, nullptr);
    lightningBolts.assign(bolts, nullptr);
    // Having no bolts is a normal state, so it leaves before a missing cast point or template is
    // reported as an error.
    if (bolts == 0) return;

    const Mediator* m = Mediator::Instance();
    rt::Transform* caster = nullptr;
    if (isPlayer && m && m->Player) caster = &m->Player->transform();
    if (!isPlayer && m && m->Master) caster = &m->Master->transform();
    rt::Transform* castPoint = caster ? caster->Find("CastPoint") : nullptr;
    if (!castPoint || !lightningBoltTemplate) {
        rt::Log::Error("AttackAbility on '" + gameObject().name + "': " +
                       (castPoint ? "no lightningBoltTemplate" : "no \"CastPoint\" on the caster") + "; no bolts to draw");
        // The bolt array keeps its null entries. Each use of a bolt tests for null, so targets are
        // still struck and hurt, only without a bolt to see.
        return;
    }
    bolt::CloneAt(*lightningBoltTemplate, *castPoint, lightningBolts);
}

ControllerBase* AttackAbility::Controller() const {
    const ControllerManager* cm = GetComponent<ControllerManager>();
    if (!cm) cm = ControllerManager::Instance();
    return cm ? cm->GetTowerController() : nullptr;
}

// Input is handled before drawing, so a strike made in this frame is also drawn in it. While
// deactivated is set the first-usage check still runs, whereas stopUpdating ends the method at
// once.
void AttackAbility::LateUpdate() {
    if (stopUpdating) return;
    CheckForFirstUsage();
    if (deactivated) return;
    CheckIfThereIsEnoughCoins();
    if (isPlayer) ActivateAttackCheck();
    DrawBolts();
}

void AttackAbility::CheckForFirstUsage() {
    if (!firstTime || !tutorialTimer.checkTimer() || numberOfLightningBolts < 1) return;
    firstTime = false;
    // The first-time tutorials would be queued here too; the game has none to queue yet.
    if (rt::Prefs::GetInt(ConstStrings::FirstTimeAttack, 0) == 0) rt::Prefs::SetInt(ConstStrings::FirstTimeAttack, 1);
}

void AttackAbility::CheckIfThereIsEnoughCoins() {
    if (!isPlayer || numberOfLightningBolts < 1 || !LighitningButton) return;
    // Repeated every frame while the caster is active, so the button comes and goes as the price
    // becomes affordable or not.
    LighitningButton->SetActive(AbilityCost::Affordable(attackPrice));
}

void AttackAbility::Attack() {
    if (isPlayer)
        PlayerAttack();
    else
        NonPlayerAttack();
}

void AttackAbility::ActivateAttackCheck() {
    if (!isPlayer) {
        // LateUpdate does not come here in this mode, so each outside call makes one attempt at a
        // cast.
        NonPlayerAttack();
        return;
    }
    ControllerBase* controller = Controller();
    if (controller && controller->ActivateAttackInput()) PlayerAttack();
}

void AttackAbility::PlayerAttack() {
    // A press during the previous cast's duration is dropped without a sound; the invalid sound is
    // kept for a price that cannot be met.
    if (!attackDuration.checkTimer() || numberOfLightningBolts < 1) return;
    if (!AbilityCost::Affordable(attackPrice)) {
        Audio2DManager::PlayInvalidSound();
        return;
    }
    AbilityCost::Pay(attackPrice);
    if (LighitningButton) LighitningButton->SetActive(false);
    if (OwnsAttack()) {
        if (sparkParticle)
            if (auto* spark = sparkParticle->GetComponent<rt::ParticleSystem>()) spark->Play();
        Play(attackLaunchSound);
    }
    // Armed before the search for targets, so a cast that finds nothing in range still holds off
    // the next one for the duration.
    attackDuration.activateTimer();
    StartSequence(DisbaleSpark());
    CheckClosestEnemie();
}

void AttackAbility::NonPlayerAttack() {
    // Neither the timer nor a price is tested in this mode: the caller decides how often it casts.
    if (numberOfLightningBolts < 1) return;
    if (OwnsAttack()) Play(attackLaunchSound);
    CheckClosestEnemie();
}

rt::Co AttackAbility::DisbaleSpark() {
    auto wait = rt::WaitSeconds(0.2f);
    co_await wait;
    // TurnOffGUI may have destroyed the button during the wait, so the reference is tested after
    // it.
    if (LighitningButton) LighitningButton->SetActive(true);
}

void AttackAbility::CheckClosestEnemie() {
    if (allTargets.empty()) return;
    std::vector<rt::Ref<AttackableTarget>>& slots = Slots();
    // Targets leave the list when destroyed; one that is gone all the same would sort first and
    // take the first bolt, so that nothing could be struck.
    std::erase_if(allTargets, [](const rt::Ref<AttackableTarget>& t) { return !t; });
    // Chooses which of a target's two stored distances orders the list, the one to the player or
    // the one to the master.
    const auto compare = isPlayer ? &AttackableTarget::Compare : &AttackableTarget::CompareMaster;
    std::sort(allTargets.begin(), allTargets.end(), [compare](const rt::Ref<AttackableTarget>& a, const rt::Ref<AttackableTarget>& b) {
        return compare(a.get(), b.get()) < 0;
    });
    // The sorted list walked from its nearest entry stands for a working copy whose first entry is
    // taken away each time.
    size_t next = 0;
    bool exhausted = false;
    for (size_t i = 0; i < slots.size(); ++i) {
        // With 3 bolts, a range of 15 and targets at 4, 9 and 20, the first two bolts take 4 and
        // 9. The third finds 20 out of range and falls back to slot 0, so the target at 4 is
        // struck twice, for 20 in total at a damageValue of 10. A target at exactly 15 still
        // counts as in range.
        if (!exhausted && next < allTargets.size()) {
            const AttackableTarget& nearest = *allTargets[next];
            const float d = isPlayer ? nearest.GetDistance() : nearest.GetMasterDistance();
            if (d <= attackRange) {
                slots[i] = allTargets[next++];
                continue;
            }
            // The list is sorted, so once one target is too far the rest are too, and later bolts
            // skip the test.
            exhausted = true;
        }
        if (slots[0]) slots[i] = slots[0];
    }
    // The lines below read slots[0], which exists only with at least one bolt.
    if (slots.empty()) return;
    if (isPlayer && slots[0]) AbilityCost::Pay(attackPrice);
    if (!slots[0]) return;
    turnOnAttack = true;
    if (OwnsAttack()) Play(attackSound);
    for (size_t i = 0; i < slots.size(); ++i) {
        LightningAttack* bolt = lightningBolts[i].get();
        if (bolt) bolt->ActivateLightning();
        AttackableTarget* target = slots[i].get();
        if (!target) continue;
        if (isPlayer)
            target->ApplyDamage(damageValue);
        else
            target->ApplyDamageMaster(damageValue);
        if (bolt) bolt->SetupLightningTarget(target->transform().position());
    }
    // The only start of the timer in non-player mode; a player's cast that strikes restarts the
    // one armed in PlayerAttack.
    attackDuration.activateTimer();
}

void AttackAbility::DrawBolts() {
    if (!turnOnAttack) return;
    std::vector<rt::Ref<AttackableTarget>>& slots = Slots();
    for (size_t i = 0; i < lightningBolts.size(); ++i) {
        LightningAttack* bolt = lightningBolts[i].get();
        if (!bolt) continue;
        const AttackableTarget* target = i < slots.size() ? slots[i].get() : nullptr;
        // A target destroyed while its bolt is showing leaves an empty reference; kDown is then
        // passed in place of its position.
        bolt->DrawLightning(target ? target->transform().position() : kDown);
    }
    // Tested after drawing. Once the duration is over the slots are emptied and turnOnAttack is
    // cleared, so this clean-up runs once per strike.
    if (!attackDuration.checkTimer()) return;
    ClearTargetsList();
    turnOnAttack = false;
    for (const rt::Ref<LightningAttack>& bolt : lightningBolts)
        if (bolt) bolt->DeactivateLightning();
}

void AttackAbility::ClearTargetsList() {
    for (rt::Ref<AttackableTarget>& slot : Slots()) slot.reset();
}

void AttackAbility::Play(const rt::AudioClipPtr& clip) {
    if (clip) NewAudioManager::PlaySound(clip->name, &gameObject(), -1.f);
}

void AttackAbility::TurnOffGUI() {
    if (LighitningButton) rt::Destroy(LighitningButton.get());
    // Nothing in this class sets this back, unlike deactivated, which SetDeactivated can switch
    // both ways.
    stopUpdating = true;
}
