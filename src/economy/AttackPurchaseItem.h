// A lightning level for sale: owned once the stored level reaches it.
#pragma once

#include "economy/PurchaseItemBase.h"

class AttackPurchaseItem : public PurchaseItemBase {
public:
    int Level = 1;

    void DoPurchase() override;
    bool IsPurchased() const override;
};
