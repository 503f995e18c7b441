// Plays the treasure sound (if set) at its object before its first frame.
#pragma once

#include <string>

#include "runtime/scene/Component.h"

class ChestEffects : public rt::Component {
public:
    std::string TreasureSound;  // effect name, optional

    void Start() override;
};
