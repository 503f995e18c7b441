// Dash level 2 for sale; it enables the dash as well.
#pragma once

#include "economy/PurchaseItemBase.h"

class BuyDash2 : public PurchaseItemBase {
public:
    void DoPurchase() override;
    bool IsPurchased() const override;
};
