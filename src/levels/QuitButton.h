// The main menu's quit button: ends the game on desktop computers; phones close apps their own
// way, so there it removes itself.
#pragma once

#include "runtime/scene/Component.h"

class QuitButton : public rt::Component {
public:
    void Start() override;
    void OnClick();
};
