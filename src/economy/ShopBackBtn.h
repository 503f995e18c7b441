// The shop's back button: fades back to the level map or the main menu, wherever the shop was
// entered from.
#pragma once

#include "runtime/scene/Component.h"

class ShopBackBtn : public rt::Component {
public:
    void OnClick();
};
