// Marks the endless climb's own end screen (where the run's height and coins are shown and the
// coins banked); it has no behaviour of its own.
#pragma once

#include "runtime/scene/Component.h"

class EndlessEndGame : public rt::Component {
public:
    void Start() override {}
};
