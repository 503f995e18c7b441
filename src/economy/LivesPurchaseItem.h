// Stored lives for sale, which the climb revives with. Items of 1 to 3 lives are offered only
// while the total would stay at 3 or less.
#pragma once

#include "economy/PurchaseItemBase.h"

class LivesPurchaseItem : public PurchaseItemBase {
public:
    int lives = 1;

    void DoPurchase() override;
    bool IsPurchased() const override;
};
