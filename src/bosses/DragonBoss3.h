// The third world's dragon: it stays on the ground, raining fire from the sky and sweeping the
// tower with its flame thrower while its head is out.
#pragma once

#include "bosses/Dragon.h"

class DragonBoss3 : public Dragon {
public:
    void SetStates() override { AddGroundCycle(); }
};
