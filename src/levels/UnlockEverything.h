// A developer's button: unlocks every level and fills the wallet. It shows, and acts, only in
// developer mode (--debug), since it fakes a player's progress.
#pragma once

#include "runtime/scene/Component.h"

class UnlockEverything : public rt::Component {
public:
    static constexpr float kWallet = 900000.f;

    void Start() override;
    void OnClick();
};
