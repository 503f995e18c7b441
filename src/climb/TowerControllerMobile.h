// Phone steering: tilt turns the tower; touches in the left and right screen areas attack and
// dash.
#pragma once

#include "climb/ControllerBase.h"

#include <glm/vec4.hpp>

// A screen rectangle in pixels: x, y of the lower-left corner, width, height.
struct ScreenRect {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;
    bool Contains(float px, float py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

class TowerControllerMobile : public ControllerBase {
public:
    ScreenRect AreaAttackActivation;
    ScreenRect AreaDashActivation;

    // The areas follow the screen size at construction.
    TowerControllerMobile();
    TowerControllerMobile(const TowerControllerMobile& other);

    float GetDirection() override;
    bool ActivateDashInput() override;
    bool DeactivateDashInput() override;
    bool ActivateAttackInput() override;
    bool IsInput() override;
    float SpeedAccelerationClamp() override { return 0.15f; }
    // Builds the two areas from the screen size and the player's touch settings (again after the
    // settings change).
    void MeasureAreas();
    // The two areas (attack, dash) of a screen of that many pixels under the touch settings.
    static void MeasureAreas(float width, float height, ScreenRect& attack, ScreenRect& dash);

protected:
    float IncCurrRotationBy() override;

private:
    bool TouchBeganIn(const ScreenRect& area) const;
};
