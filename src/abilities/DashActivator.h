// Press and release of the on-screen Dash Button, bound to its events in the scene data.
#pragma once

#include "runtime/scene/Component.h"

class DashAbility;

class DashActivator : public rt::Component {
public:
    // The active tower controller's dash ability, or nullptr.
    static DashAbility* playerDashAbility();

    void StartDash();
    void StopDash();
};
