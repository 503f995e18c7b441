// Desktop steering: the mouse's distance left or right of the avatar turns the tower; the "Jump"
// button dashes and key A attacks.
#pragma once

#include "climb/ControllerBase.h"

#include <glm/vec3.hpp>

class TowerControllerPC : public ControllerBase {
public:
    glm::vec3 playerPos{0.f};  // the avatar in screen pixels, taken before the first frame

    void Start() override;
    float GetDirection() override;
    bool ActivateDashInput() override;
    bool DeactivateDashInput() override;
    bool ActivateAttackInput() override;
    bool IsInput() override;
    float SpeedAccelerationClamp() override { return 0.1f; }

protected:
    float IncCurrRotationBy() override;
};
