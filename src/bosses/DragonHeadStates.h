// The dragon's head: stuck out (a platform that hurts it when bounced on), held out, drawn in.
#pragma once

#include "core/State.h"
#include "core/Timer.h"

class Dragon;

class DragonStickOutHead : public State<Dragon*> {
public:
    float mTimer = 0.f;

    void Enter(Dragon* owner) override;
    void Execute(Dragon* owner) override;
};

// Holds the head out for HeadStickOutTime less the pause before it (3 s with the defaults).
class DragonHeadStuckOut : public State<Dragon*> {
public:
    Timer mTimer;

    void Enter(Dragon* owner) override;
    void Execute(Dragon* owner) override;
};

class DragonRetractHead : public State<Dragon*> {
public:
    float mTimer = 0.f;

    void Enter(Dragon* owner) override;
    void Execute(Dragon* owner) override;
};
