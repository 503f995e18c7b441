// The dash's set-up, its two ways of starting (the controller's dash input and the "Jump" or Dash
// Button press), the dash itself and its button.
#include "abilities/DashAbility.h"

#include "abilities/AbilityCost.h"
#include "climb/ControllerBase.h"
#include "climb/ControllerManager.h"
#include "climb/PlayerEntity.h"
#include "core/ConstStrings.h"
#include "core/Mediator.h"
#include "core/NewAudioManager.h"
#include "runtime/input/Input.h"
#include "runtime/log/Log.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/time/Time.h"
#include "runtime/ui/RawImage.h"

#include <algorithm>

namespace {
// Runs a timed upward dash and keeps its button in step with price and cool-down. Update is the
// hub: it looks at the controller's dash input and at "Jump", and while _isActivated is set it
// drives the tower and the avatar through PerformDash. The controller route starts a dash inside
// ControllerInputCheck, the button route through TryStartDash and the DoDash sequence; both pay
// first, arm dashTimer and finish in EndDash, which arms dashCoolDown. shouldFadeIn holds the wish
// to show the button again until the cool-down is over.
const bool registered = rt::RegisterComponent<DashAbility>("DashAbility")
                            .Field("level", &DashAbility::level)
                            .Field("dashSpeed", &DashAbility::dashSpeed)
                            .Field("dashUpForce", &DashAbility::dashUpForce)
                            .Field("dashUpForceMax", &DashAbility::dashUpForceMax)
                            .Field("dashPrice", &DashAbility::dashPrice)
                            .Field("dashTimer", &DashAbility::dashTimer)
                            .Field("dashCoolDown", &DashAbility::dashCoolDown)
                            .Field("DashSound", &DashAbility::DashSound)
                            .Field("DashParticle", &DashAbility::DashParticle)
                            .Field("deactivated", &DashAbility::deactivated)
                            .Method("TryStartDash", &DashAbility::TryStartDash)
                            .Method("StopDash", &DashAbility::StopDash)
                            .Method("ActivateDash", &DashAbility::ActivateDash)
                            .Method("TurnOffGUI", &DashAbility::TurnOffGUI)
                            .Done();

const glm::vec3 kUp{0.f, 1.f, 0.f};

// Null both for a missing object and for one without a particle system, so callers need one test.
rt::ParticleSystem* Effect(const rt::Ref<rt::GameObject>& object) {
    return object ? object->GetComponent<rt::ParticleSystem>() : nullptr;
}
}  // namespace

// The stored level is read here once and counts as 1 when none is stored; Update does not compare
// it again.
void DashAbility::Awake() {
    if (rt::Prefs::GetInt(ConstStrings::CurrDashLevel, 1) == level) return;
    // Disabled first, so that it never starts or steps before the removal takes effect.
    SetEnabled(false);
    rt::Destroy(this);
}

void DashAbility::Start() {
    // Taken off its parent, so that a turning parent does not carry it along; Follow and the start
    // of a dash place it at the avatar.
    if (DashParticle) DashParticle->transform().SetParent(nullptr, true);
    if (rt::GameObject* button = rt::GameObject::Find("Dash Button")) {
        DashButton = button;
        DashSpriteComponent = button->GetComponent<rt::RawImage>();
        // Kept before a dash tints the image blue; RestoreButton puts it back.
        if (DashSpriteComponent) dashOrigninalColor = DashSpriteComponent->color;
    } else {
        rt::Log::Error("DashAbility on '" + gameObject().name + "': no object named \"Dash Button\"");
    }
    if ((rt::Prefs::GetInt(ConstStrings::CurrDashLevel, 1) == 0 || !isDashEnabled()) && level == 1) ShowButton(false);
    ascendingParticle = rt::GameObject::Find("DashParticleL2");
    TakePlayer();
}

// Without a mediator or a player the old references stay as they are; DoDash calls this again on
// each pass while one is missing.
void DashAbility::TakePlayer() {
    const Mediator* m = Mediator::Instance();
    if (!m || !m->Player) return;
    playerEntity = m->Player;
    Player = &m->Player->gameObject();
}

// A manager on this object wins over the shared one. The controller is asked for on each call and
// not stored, so a change of tower controller is picked up.
ControllerBase* DashAbility::Controller() const {
    const ControllerManager* cm = GetComponent<ControllerManager>();
    if (!cm) cm = ControllerManager::Instance();
    return cm ? cm->GetTowerController() : nullptr;
}

bool DashAbility::isDashEnabled() const { return rt::Prefs::GetInt(ConstStrings::DashEnabled, 0) != 0; }

// The grant is stored, and isDashEnabled reads the store on each call, so the next Update already
// listens to the controller's dash input.
void DashAbility::ActivateDash() {
    rt::Prefs::SetInt(ConstStrings::DashEnabled, 1);
    shouldFadeIn = true;
}

void DashAbility::Update() {
    if (stopUpdating) return;
    CheckForFirstUsage();
    CheckIfThereIsEnoughCoins();
    if (isDashEnabled()) ControllerInputCheck();
    // Comes after ControllerInputCheck: a dash started there has set _isActivated, so TryStartDash
    // refuses a press in the same frame and the price is paid once.
    if (rt::Input::GetButtonDown("Jump"))
        TryStartDash();
    else if (rt::Input::GetButtonUp("Jump"))
        StopDash();
    if (!dashCoolDown.checkTimer()) {
        ShowButton(false);
    } else if (shouldFadeIn) {
        RestoreButton();
    }
    ControllerBase* controller = Controller();
    // Tested after the input, so a dash ended there gets no further push and one the controller
    // has just started gets its first step in this frame.
    if (_isActivated) {
        if (controller) PerformDash(*controller);
        // Direction 1 turns the trail toward -45 degrees about z, -1 toward 45, and 0 or no
        // controller toward upright.
        const float direction = controller ? controller->GetDirection() : 0.f;
        if (DashParticle) Follow(*DashParticle, rt::Transform::FromEuler({0.f, 0.f, -45.f * direction}));
    } else {
        AscendingEffect();
    }
}

void DashAbility::CheckForFirstUsage() {
    // Once the timer check passes, firstTime is cleared and this component no longer reads the
    // stored flag.
    if (!firstTime || !tutorialTimer.checkTimer()) return;
    firstTime = false;
    if (rt::Prefs::GetInt(ConstStrings::FirstTimeDashing, 0) == 0) rt::Prefs::SetInt(ConstStrings::FirstTimeDashing, 1);
}

// An affordable price only raises the flag; showing the button is left to code that has tested the
// cool-down.
void DashAbility::CheckIfThereIsEnoughCoins() {
    if (AbilityCost::Affordable(dashPrice))
        shouldFadeIn = true;
    else
        ShowButton(false);
}

void DashAbility::ControllerInputCheck() {
    ControllerBase* controller = Controller();
    if (!controller) return;
    if (!_isActivated) {
        if (dashCoolDown.checkTimer() && shouldFadeIn) RestoreButton();
        const bool goingUp = playerEntity && playerEntity->IsGoingUp;
        // The refusals stand before Pay, so an attempt that is turned down costs nothing.
        if (!controller->ActivateDashInput() || !dashCoolDown.checkTimer() || goingUp || deactivated) return;
        if (!AbilityCost::Affordable(dashPrice)) return;
        AbilityCost::Pay(dashPrice);
        if (DashSpriteComponent) DashSpriteComponent->color = rt::Color(0.f, 0.f, 1.f, 1.f);
        PlayDashSound();
        _isActivated = true;
        LaunchAvatar(dashUpForce);
        dashTimer.activateTimer();
        if (playerEntity) playerEntity->ActivateDash();
        if (rt::ParticleSystem* trail = Effect(DashParticle)) {
            if (Player) DashParticle->transform().SetPosition(Player->transform().position());
            trail->Play();
        }
        return;
    }
    if (controller->DeactivateDashInput() || dashTimer.checkTimer()) {
        // The flag outlives the hiding: it brings the button back through RestoreButton after the
        // cool-down that EndDash starts here.
        ShowButton(false);
        shouldFadeIn = true;
        EndDash();
    }
}

void DashAbility::TryStartDash() {
    if (_isActivated || deactivated || !dashCoolDown.checkTimer() || !AbilityCost::Affordable(dashPrice)) return;
    AbilityCost::Pay(dashPrice);
    PlayDashSound();
    dashTimer.activateTimer();
    StartSequence(DoDash());
}

// Makes one pass per frame and renews the launch each time, so that the climb goes on without
// gravity until dashTimer runs out.
rt::Co DashAbility::DoDash() {
    for (;;) {
        if (!Player || !playerEntity) TakePlayer();
        // ControllerInputCheck may end this dash early, while dashTimer still runs. EndDash has
        // then armed the cool-down, and this test leaves the loop before it can set _isActivated
        // again; StopDash finds nothing more to end.
        if (dashTimer.checkTimer() || !dashCoolDown.checkTimer()) {
            StopDash();
            co_return;
        }
        _isActivated = true;
        LaunchAvatar(dashUpForce);
        if (playerEntity) playerEntity->ActivateDash();
        if (rt::ParticleSystem* trail = Effect(DashParticle)) {
            if (Player) DashParticle->transform().SetPosition(Player->transform().position());
            trail->Play();
        }
        auto next = rt::NextFrame();
        co_await next;
    }
}

void DashAbility::StopDash() {
    // Only a dash under way is ended: after a dash its timer stays expired, and a late release of
    // "Jump" or a hit would otherwise stop the avatar in mid-air and start the cool-down again.
    if (!_isActivated || !dashTimer.checkTimer()) return;
    EndDash();
}

// Gravity has to come back here because LaunchAvatar switched it off. The tower keeps a slight
// turn in the last steered direction: 0.1 for direction 1, -0.1 for -1.
void DashAbility::EndDash() {
    if (playerEntity)
        if (auto* rb = playerEntity->GetComponent<rt::Rigidbody>()) {
            rb->SetVelocity(glm::vec3(0.f));
            rb->useGravity = true;
        }
    if (ControllerBase* controller = Controller()) controller->CurrRotationSpeed = dashDirection * 0.1f;
    _isActivated = false;
    dashCoolDown.activateTimer();
    if (playerEntity) playerEntity->DeactivateDash();
    if (rt::ParticleSystem* trail = Effect(DashParticle)) trail->Stop();
}

// Replaces the avatar's velocity on each frame of a dash instead of adding to it. Steering trades
// height for turn: with the default values, direction -1 gives a tower speed of -30 and a climb of
// 5, while no input gives no turn and a climb of 9.
void DashAbility::PerformDash(ControllerBase& controller) {
    float speed = dashUpForceMax;
    if (controller.IsInput()) {
        dashDirection = controller.GetDirection();
        if (Player) {
            rt::Transform& avatar = Player->transform();
            // Exactly 1 faces the avatar toward +x; other values, 0 included, face it toward -x.
            avatar.LookAt(avatar.position() + glm::vec3(dashDirection == 1.f ? 1.f : -1.f, 0.f, 0.f));
        }
        controller.CurrRotationSpeed = dashDirection * dashSpeed;
        speed = dashUpForce;
    } else {
        controller.CurrRotationSpeed = 0.f;
    }
    if (playerEntity)
        if (auto* rb = playerEntity->GetComponent<rt::Rigidbody>()) rb->SetVelocity(kUp * speed);
}

// Called while no dash is on. A missing player counts as not going up and stops the effect.
void DashAbility::AscendingEffect() {
    rt::ParticleSystem* effect = Effect(ascendingParticle);
    if (!effect) return;
    if (playerEntity && playerEntity->IsGoingUp) {
        effect->Play();
        Follow(*ascendingParticle, rt::Transform::FromEuler({0.f, -1.f, 0.f}));
    } else {
        effect->Stop();
    }
}

void DashAbility::Follow(rt::GameObject& effect, const glm::quat& rotation) {
    if (!Player) return;
    rt::Transform& t = effect.transform();
    t.SetPosition(Player->transform().position());
    // The position jumps but the turn is eased: a frame of 1/60 s covers about 0.17 of the
    // remaining angle. From 0.1 s upward the factor is held at 1, so a long frame lands on the
    // target instead of passing it.
    t.SetRotation(glm::slerp(t.rotation(), rotation, std::clamp(10.f * rt::Time::deltaTime(), 0.f, 1.f)));
}

// Gravity stays off after this call until EndDash restores it, so a launch must be followed by
// that end.
void DashAbility::LaunchAvatar(float speed) {
    if (!playerEntity) return;
    auto* rb = playerEntity->GetComponent<rt::Rigidbody>();
    if (!rb) return;
    rb->SetVelocity(glm::vec3(0.f));
    rb->useGravity = false;
    rb->SetVelocity(kUp * speed);
}

void DashAbility::PlayDashSound() {
    if (DashSound) NewAudioManager::PlaySound(DashSound->name, &gameObject(), -1.f);
}

void DashAbility::ShowButton(bool shown) {
    if (DashButton) DashButton->SetActive(shown);
}

// Callers test the cool-down first. Clearing the flag keeps this from being repeated until
// something asks for the button again.
void DashAbility::RestoreButton() {
    shouldFadeIn = false;
    if (DashSpriteComponent) DashSpriteComponent->color = dashOrigninalColor;
    ShowButton(true);
}

// Mirrors the grounds on which the controller route refuses a dash; there Update tests the enabled
// flag and stopUpdating before ControllerInputCheck is reached.
bool DashAbility::CanDash() const {
    const bool goingUp = playerEntity && playerEntity->IsGoingUp;
    return isDashEnabled() && !_isActivated && !deactivated && !stopUpdating && !goingUp && dashCoolDown.checkTimer() &&
           AbilityCost::Affordable(dashPrice);
}

// Update returns at once while the flag is set, and nothing in this class clears it.
void DashAbility::TurnOffGUI() {
    if (DashButton) rt::Destroy(DashButton.get());
    stopUpdating = true;
}
