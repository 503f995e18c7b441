// A hat for sale: owned once its ownership key exists. Buying it counts towards the cosmetics,
// unlocks its wardrobe selectors, flags the hat marker and puts the hat on at once.
#pragma once

#include <string>

#include "economy/PurchaseItemBase.h"

class HatsPurchase : public PurchaseItemBase {
public:
    int HatIndex = 0;
    // The hat's wardrobe selectors (anything with an Unlock() operation); either may be empty.
    rt::Ref<rt::Component> maleSetter;
    rt::Ref<rt::Component> femaleSetter;

    void DoPurchase() override;
    bool IsPurchased() const override;

    // "OWNS_HAT_" and the index in decimal.
    const std::string& OwnershipKey() const;

private:
    // Kept so that the test made every frame builds no text.
    mutable std::string key_;
    mutable int keyIndex_ = 0;
};
