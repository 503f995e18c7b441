// A developer's button that sets the wallet to 1000 gold. Outside developer mode (--debug) it hides
// itself and does nothing.
#pragma once

#include "runtime/scene/Component.h"

class ResetGold : public rt::Component {
public:
    void Start() override;
    void OnClick();
};
