// Shows the tutorial's arrow toward the potion button when enabled.
#pragma once

#include "runtime/scene/Component.h"

class PotionArrow : public rt::Component {
public:
    rt::Ref<rt::GameObject> m_Arrow;

    void OnEnable() override;
};
