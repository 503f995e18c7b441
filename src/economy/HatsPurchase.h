// A hat for sale: owned once its ownership key exists. Buying it counts towards the cosmetics,
// unlocks its wardrobe selectors, flags the hat marker and puts the hat on at once.
#pragma once

#include <string>

#include "economy/PurchaseItemBase.h"

class HatSetterNew;

class HatsPurchase : public PurchaseItemBase {
public:
    int HatIndex = 0;
    // The hat's wardrobe selectors, unlocked at once; either may be empty (a HatSetter unlocks itself
    // in its next frame).
    rt::Ref<HatSetterNew> maleSetter;
    rt::Ref<HatSetterNew> femaleSetter;

    void DoPurchase() override;
    bool IsPurchased() const override;

    // "OWNS_HAT_" and the index in decimal.
    const std::string& OwnershipKey() const;

private:
    // Kept so that the test made every frame builds no text.
    mutable std::string key_;
    mutable int keyIndex_ = 0;
};
