// The pause menu's panel: clears the pause flag when created.
#pragma once

#include "runtime/scene/Component.h"

class PauseMenu : public rt::Component {
public:
    void Awake() override;
};
