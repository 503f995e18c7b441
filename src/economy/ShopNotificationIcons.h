// Publishes the shop's two "new to wear" markers, which a hat or outfit purchase switches on.
#pragma once

#include "runtime/scene/Component.h"

class ShopNotificationIcons : public rt::Component {
public:
    rt::Ref<rt::GameObject> m_PublicClothesIcon;
    rt::Ref<rt::GameObject> m_PublicHatIcon;
    // Empty outside a scene with the markers, and once their objects are gone.
    static inline rt::Ref<rt::GameObject> m_ClothesIcon;
    static inline rt::Ref<rt::GameObject> m_HatIcon;

    void Awake() override;
};
