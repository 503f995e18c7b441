// The player's steering input as the tower controllers read it, with the player's settings laid
// over the raw devices: the mouse's sensitivity, the phone's tilt sensitivity and calibration, the
// size and side of the touch areas, and a game controller's left stick, which steers like tilt
// once it is used (and hands back to the mouse when the mouse moves). With the default settings
// and no controller every value is the device's own.
#pragma once

#include <glm/vec3.hpp>

class Steering {
public:
    // The stick's dead zone: a resting stick never steers.
    static constexpr float kStickDeadZone = 0.2f;

    static float MouseSensitivity();
    // The tilt as the phone controller reads it: calibrated and scaled, or the stick's push.
    static glm::vec3 Tilt();
    // The left stick's x beyond the dead zone, rescaled to -1..1.
    static float StickX();
    // Whether the stick steers now (it was used since the mouse last moved).
    static bool StickSteers();

    // The attack and dash areas' width as a share of the screen, and whether they are swapped.
    static float TouchAreaShare();
    static bool TouchAreasSwapped();
};
