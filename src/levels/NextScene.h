// The start-up scene's way on: after four seconds of game time it arms the guided tutorial for a
// player without a character and fades to the main menu.
#pragma once

#include "runtime/scene/Component.h"

class NextScene : public rt::Component {
public:
    static constexpr float kDelay = 4.f;

    void Start() override;

private:
    rt::Co Delay();
};
