// The endless mode drops no coins: switches the falling-coin spawner off.
#pragma once

#include "runtime/scene/Component.h"

class EndlessCoinSpawner : public rt::Component {
public:
    rt::Ref<rt::GameObject> m_FallingCoinSpawner;

    void Start() override;
};
