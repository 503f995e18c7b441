// Dash level 3 for sale; it enables the dash as well.
#pragma once

#include "economy/PurchaseItemBase.h"

class BuyDash3 : public PurchaseItemBase {
public:
    void DoPurchase() override;
    bool IsPurchased() const override;
};
