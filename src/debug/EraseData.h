// Erases all saved progress and starts the game over from its first scene, as on a first run. Its
// button sits in a confirmation dialog; the menu's button only opens the dialog.
#pragma once

#include "runtime/scene/Component.h"

class EraseData : public rt::Component {
public:
    static constexpr const char* kFirstScene = "Splash";

    void OnClick();
};
