// A dash level for sale: level 1 enables the dash, higher levels set the stored level.
#pragma once

#include "economy/PurchaseItemBase.h"

class DashPurchaseItem : public PurchaseItemBase {
public:
    int Level = 1;

    void DoPurchase() override;
    bool IsPurchased() const override;
};
