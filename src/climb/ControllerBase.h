// The tower's steering: a signed rotation speed with acceleration, decay and a clamp, turning the
// tower about its own up axis every frame, and the ability inputs of the frame.
#pragma once

#include "runtime/scene/Component.h"

class DashControl;

class ControllerBase : public rt::Component {
public:
    float LeftRightSpeedMax = 20.f;
    float LeftRightSpeedInc = 1.f;
    float LeftRightSpeedDec = 2.f;
    float CurrRotationSpeed = 0.f;
    float LeeWayValue = 10.f;
    bool stopRotation = false;
    float SpeedToChangeDirectionAt = 0.25f;
    float dashLeeWay = 0.f;

    void Start() override;
    void Update() override;

    virtual float GetDirection() = 0;
    virtual bool ActivateDashInput() = 0;
    virtual bool DeactivateDashInput() = 0;
    virtual bool ActivateAttackInput() = 0;
    virtual bool IsInput() = 0;
    virtual float SpeedAccelerationClamp() = 0;

    // The dash ability on this object, found before the first frame.
    DashControl* dashAbility() const;

    void setCurrentRotationSpeed(float currentRotationSpeed) { CurrRotationSpeed = currentRotationSpeed; }
    float GetCurrentRotationSpeed() const { return CurrRotationSpeed; }
    // The active controller's dash ability, looked up on its object when not yet known.
    static DashControl* playerDashAbility();

protected:
    virtual float IncCurrRotationBy() = 0;
    // The avatar is neither dead nor reviving.
    static bool PlayerCanAct();

private:
    rt::Ref<rt::Component> FindDash() const;
    rt::Ref<rt::Component> dash_;
};
