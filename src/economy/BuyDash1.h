// The dash itself for sale.
#pragma once

#include "economy/PurchaseItemBase.h"

class BuyDash1 : public PurchaseItemBase {
public:
    void DoPurchase() override;
    bool IsPurchased() const override;
};
