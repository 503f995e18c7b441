// A panel or pop-up of the shop that buttons open and close (the bank's panels, the purchase
// dialog, the refusal pop-ups).
#pragma once

#include "runtime/scene/Component.h"

class ShopPanel : public rt::Component {
public:
    void Show();
    void Hide();
};
