// In the shop: hides each of the three dash items once the player owns its level.
#pragma once

#include "runtime/scene/Component.h"

class DashItemManager : public rt::Component {
public:
    rt::Ref<rt::GameObject> Dash1;
    rt::Ref<rt::GameObject> Dash2;
    rt::Ref<rt::GameObject> Dash3;

    void Update() override;

    // Level 1 is owned once the dash is enabled, levels 2 and 3 once the stored level reaches them.
    static bool IsPurchased(int level);
};
