// On an end screen: when first shown, stops the tower's abilities, hides their buttons and banks
// the run's coins.
#pragma once

#include "runtime/scene/Component.h"

class OnEnablePutCoinsInWallet : public rt::Component {
public:
    void Start() override;
};
