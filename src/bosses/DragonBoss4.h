// The last dragon: the ground cycle of the third, fought beside the wizard.
#pragma once

#include "bosses/Dragon.h"

class DragonBoss4 : public Dragon {
public:
    void SetStates() override { AddGroundCycle(); }
};
