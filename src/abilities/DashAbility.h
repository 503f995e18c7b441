// The dash: the avatar shoots straight up for a short time while the tower can be spun fast under
// it, paid per use, with a cool-down after each dash. One component per upgrade level sits on the
// tower's object; those of levels other than the stored one remove themselves when created.
#pragma once

#include "climb/DashControl.h"
#include "climb/TowerAbility.h"
#include "core/Timer.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/scene/Color.h"
#include "runtime/scene/Component.h"

namespace rt {
class RawImage;
}
class ControllerBase;
class PlayerEntity;

class DashAbility : public rt::Component, public DashControl, public TowerAbility {
public:
    int level = 1;
    float dashSpeed = 30.f;       // tower turn while steering, degrees per frame
    float dashUpForce = 5.f;      // upward speed at the start, in a button dash and while steering
    float dashUpForceMax = 9.f;   // upward speed of a controller dash without steering
    float dashPrice = 1.f;
    Timer dashTimer{Timer::TimerType::Scalable, 0.5f};
    Timer dashCoolDown{Timer::TimerType::Scalable, 1.f};
    bool _isActivated = false;
    rt::AudioClipPtr DashSound;
    rt::Ref<rt::GameObject> Player;
    rt::Ref<PlayerEntity> playerEntity;
    rt::Ref<rt::GameObject> DashParticle;  // the trail, shown during a dash
    bool firstTime = true;
    Timer tutorialTimer{Timer::TimerType::Scalable, 1.f};  // never armed
    rt::Ref<rt::GameObject> ascendingParticle;             // "DashParticleL2"
    float dashDirection = 0.f;
    rt::Ref<rt::GameObject> DashButton;
    rt::Color dashOrigninalColor;
    rt::Ref<rt::RawImage> DashSpriteComponent;
    bool shouldFadeIn = false;
    bool deactivated = false;
    bool stopUpdating = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    bool IsActivated() const override { return _isActivated; }
    void SetIsActivated(bool value) { _isActivated = value; }

    // Starts a paid dash from the "Jump" button or the Dash Button, when one may start.
    void TryStartDash();
    // Ends a dash under way once its duration has run out; earlier it does nothing, so a release
    // does not shorten a dash.
    void StopDash() override;
    bool CanDash() const override;
    // Grants the dash (the dragon's fly-by).
    void ActivateDash();
    bool isDashEnabled() const;
    void CheckIfThereIsEnoughCoins();
    void CheckForFirstUsage();
    // Removes the Dash Button and stops all the dash's work for the rest of the scene.
    void TurnOffGUI() override;
    void SetDeactivated(bool value) override { deactivated = value; }

private:
    rt::Co DoDash();
    ControllerBase* Controller() const;
    void TakePlayer();
    void ControllerInputCheck();
    void PerformDash(ControllerBase& controller);
    void AscendingEffect();
    // The avatar at rest, without gravity, moving straight up at `speed`.
    void LaunchAvatar(float speed);
    // The end of a dash however it ends: the avatar drops again and the cool-down starts.
    void EndDash();
    void PlayDashSound();
    void ShowButton(bool shown);
    void RestoreButton();
    // The trail (or the potion's effect) at the avatar, turning toward `rotation`.
    void Follow(rt::GameObject& effect, const glm::quat& rotation);
};
