// Developer keys of a run started with --debug: each press grants the next dash or lightning level
// (as a purchase would, from the next climb on). Without developer mode the keys do nothing.
#pragma once

#include "runtime/input/Input.h"
#include "runtime/scene/Component.h"

class AbilityDebugKeys : public rt::Component {
public:
    static constexpr int MaxDashLevel = 3;

    rt::Key dashKey = rt::Key::F5;
    rt::Key attackKey = rt::Key::F6;

    void Update() override;

    // The dash is enabled first, then its level rises to MaxDashLevel; false once all is granted.
    static bool GrantNextDashLevel();
    // The lightning level rises by one up to the attack's highest; false once there.
    static bool GrantNextAttackLevel();
};
