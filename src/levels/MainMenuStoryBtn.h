// The main menu's story button: character creation for a new player, else the level map, unless
// the guided tutorial is leading the way.
#pragma once

#include "runtime/scene/Component.h"

class MainMenuStoryBtn : public rt::Component {
public:
    void Activate();
};
