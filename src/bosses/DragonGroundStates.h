// The dragon's attacks from the ground: fire into the sky that rains down along the tower, the
// flame thrower swept round the tower with the head still out, and the tower set alight.
#pragma once

#include "core/State.h"

#include <cstdint>

class Dragon;

// Three phases: the mouth fire before the rain, the rain, the pause after the mouth fire stops.
class DragonShootFireIntoSky : public State<Dragon*> {
public:
    std::uint32_t Phase = 0;

    void Enter(Dragon* owner) override;
    void Execute(Dragon* owner) override;
    void Exit(Dragon* owner) override;
};

class DragonFlameThrower : public State<Dragon*> {
public:
    void Enter(Dragon* owner) override;
    void Execute(Dragon* owner) override;
    void Exit(Dragon* owner) override;
};

// In no dragon's list: heats the dragon's lava platforms for LavaPlatTimer.
class DragonIgniteTower : public State<Dragon*> {
public:
    void Enter(Dragon* owner) override;
    void Execute(Dragon* owner) override;
    void Exit(Dragon* owner) override;
};
