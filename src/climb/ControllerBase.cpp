// The rotation speed model shared by both controllers.
#include "climb/ControllerBase.h"

#include "climb/ControllerManager.h"
#include "climb/DashControl.h"
#include "climb/PauseButton.h"
#include "climb/PlayerEntity.h"
#include "core/Mediator.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/time/Time.h"

#include <cmath>

namespace {
// Keeps one signed speed, which input pushes either way and idling draws back toward zero, and
// turns the tower by it in Update. A running dash suspends input, decay and clamp, so a speed set
// through setCurrentRotationSpeed then stands as it is. Subclasses supply the input and the
// threshold a speed must exceed to turn the tower.
const bool registered = rt::RegisterComponent<ControllerBase>("ControllerBase")
                            .Field("LeftRightSpeedMax", &ControllerBase::LeftRightSpeedMax)
                            .Field("LeftRightSpeedInc", &ControllerBase::LeftRightSpeedInc)
                            .Field("LeftRightSpeedDec", &ControllerBase::LeftRightSpeedDec)
                            .Field("LeeWayValue", &ControllerBase::LeeWayValue)
                            .Field("stopRotation", &ControllerBase::stopRotation)
                            .Field("SpeedToChangeDirectionAt", &ControllerBase::SpeedToChangeDirectionAt)
                            .Field("dashLeeWay", &ControllerBase::dashLeeWay)
                            .Done();
}

rt::Ref<rt::Component> ControllerBase::FindDash() const {
    DashControl* dash = gameObject().GetComponent<DashControl>();
    return dash ? dynamic_cast<rt::Component*>(dash) : nullptr;
}

DashControl* ControllerBase::dashAbility() const { return dynamic_cast<DashControl*>(dash_.get()); }

void ControllerBase::Start() { dash_ = FindDash(); }

bool ControllerBase::PlayerCanAct() {
    Mediator* m = Mediator::Instance();
    PlayerEntity* p = m ? m->Player.get() : nullptr;
    return p && !p->m_IsDead && !p->m_IsReviving;
}

DashControl* ControllerBase::playerDashAbility() {
    Mediator* m = Mediator::Instance();
    ControllerBase* c = m && m->Tower ? m->Tower->towerController.get() : nullptr;
    if (!c) return nullptr;
    // Covers a call that comes before Start; while the object has no dash, the search runs again
    // on each call.
    if (!c->dash_) c->dash_ = c->FindDash();
    return c->dashAbility();
}

void ControllerBase::Update() {
    float speed = CurrRotationSpeed;
    const DashControl* dash = dashAbility();
    if (!(dash && dash->IsActivated())) {
        const float input = IncCurrRotationBy();
        const float dt = rt::Time::deltaTime();
        if (std::abs(input) > LeeWayValue) {
            // Pushing with the turn uses the Inc rate, against it the Dec rate: with rates 1 and
            // 2, an input of 20 over 0.02 s takes 3 to 3.4, but -3 to -2.2.
            const float factor = ((speed > 0.f) == (input > 0.f)) ? LeftRightSpeedInc : LeftRightSpeedDec;
            speed += input * dt * factor;
        } else if (speed > 0.f) {
            speed -= dt * LeftRightSpeedDec;
        } else if (speed < 0.f) {
            speed += dt * LeftRightSpeedDec;
        }
        Mediator* m = Mediator::Instance();
        if (m && m->Player) {
            rt::Transform& avatar = m->Player->transform();
            // Between the two thresholds the avatar keeps its last facing, so small speeds around
            // zero do not flip it back and forth.
            if (speed < -SpeedToChangeDirectionAt)
                avatar.LookAt(avatar.position() + glm::vec3(-1, 0, 0));
            else if (speed > SpeedToChangeDirectionAt)
                avatar.LookAt(avatar.position() + glm::vec3(1, 0, 0));
        }
        if (speed > LeftRightSpeedMax) speed = LeftRightSpeedMax;
        if (speed < -LeftRightSpeedMax) speed = -LeftRightSpeedMax;
        CurrRotationSpeed = speed;
    }
    // Only the turn is held back: the speed has already been updated above, so the tower resumes
    // with whatever it has reached by then.
    if (PauseButton::IsPaused || stopRotation) return;
    // The speed is in degrees per frame and is not scaled by dt here: at 2 the tower turns 2
    // degrees in each Update.
    if (std::abs(CurrRotationSpeed) > SpeedAccelerationClamp())
        transform().Rotate(glm::vec3(0, 1, 0), CurrRotationSpeed, rt::Space::Self);
}
