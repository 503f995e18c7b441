// Desktop steering: the mouse's distance left or right of the avatar turns the tower; the "Jump"
// button dashes and key A attacks.
#pragma once

#include "climb/ControllerBase.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

class TowerControllerPC : public ControllerBase {
public:
    glm::vec3 playerPos{0.f};  // the avatar in screen pixels, taken before the first frame

    void Start() override;
    void Update() override;
    float GetDirection() override;
    bool ActivateDashInput() override;
    bool DeactivateDashInput() override;
    bool ActivateAttackInput() override;
    bool IsInput() override;
    float SpeedAccelerationClamp() override { return 0.1f; }

protected:
    float IncCurrRotationBy() override;

private:
    // The pointer steers once it has moved in this scene, and not while it is outside the window:
    // the click that starts a level leaves it resting on a button far off the avatar, and a hand
    // that has left the window means no input.
    void FollowPointer();
    bool pointerSteers_ = false;
    glm::vec2 pointerRest_{0.f};
};
