// An outfit for sale, identified by its ItemName: owned once its ownership key exists. Buying it
// counts towards the cosmetics, unlocks its wardrobe selector, flags the outfit marker and puts the
// outfit on at once.
#pragma once

#include <string>

#include "economy/PurchaseItemBase.h"

class ClothesSetter;

class ClothesPurchase : public PurchaseItemBase {
public:
    // The outfit's wardrobe selector, unlocked at once; may be empty.
    rt::Ref<ClothesSetter> setter;

    void DoPurchase() override;
    bool IsPurchased() const override;

    // "OWNS_CLOTHES_" and the outfit's name.
    const std::string& OwnershipKey() const;

private:
    mutable std::string key_;
    mutable std::string keyName_;
};
