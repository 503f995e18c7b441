// On each button that opens the shop: remembers where the shop's back button leads. The button's
// own load call switches the scene.
#pragma once

#include "runtime/scene/Component.h"

class ShopButton : public rt::Component {
public:
    bool m_ShouldReturnToStory = false;

    void OnClick();
};
