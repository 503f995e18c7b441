// The dragon's flight: up to its point in the air, the tilt forward and back, the fireballs, the
// flight down with a random turn, and the fall of a dragon killed in the air. Each state ends
// itself through its dragon's NextState (DragonGoDownAndDie empties the machine instead).
#pragma once

#include "core/State.h"

#include <glm/gtc/quaternion.hpp>

class Dragon;

class DragonGoUp : public State<Dragon*> {
public:
    float mTime = 0.f;
    glm::quat startingRot{1.f, 0.f, 0.f, 0.f};

    void Enter(Dragon* owner) override;
    void Execute(Dragon* owner) override;
};

// The pitch between p (the x component of the resting rotation, read as degrees) and
// p + RotationAmount, over HeadLerpTime.
class DragonRotateForward : public State<Dragon*> {
public:
    float mTimer = 0.f;

    void Enter(Dragon* owner) override { mTimer = 0.f; }
    void Execute(Dragon* owner) override;

protected:
    void Tilt(Dragon& owner, bool forward);
};

class DragonRotateBackward : public DragonRotateForward {
public:
    void Execute(Dragon* owner) override;
};

class DragonFlyAndShoot : public State<Dragon*> {
public:
    int NumFireballsShot = 0;

    void Enter(Dragon* owner) override;
    void Execute(Dragon* owner) override;
};

class DragonGoDown : public State<Dragon*> {
public:
    float mTime = 0.f;
    float toSlerpTo = 0.f;    // the random extra turn, whole degrees from -180 to 179
    float toSlerpFrom = 0.f;  // the heading when entering

    void Enter(Dragon* owner) override;
    void Execute(Dragon* owner) override;
    void Exit(Dragon* owner) override;
};

// Entered by the dragon's death only: down from its point in the air at twice the speed, keeping
// its heading; the machine is emptied on landing.
class DragonGoDownAndDie : public DragonGoDown {
public:
    void Enter(Dragon* owner) override;
    void Execute(Dragon* owner) override;
    void Exit(Dragon* owner) override {}
};
