// Base of everything the shop sells: its price, name, description and picture, how it is granted
// and whether it is owned. An owned item hides its entry (the parent of its object) every frame.
#pragma once

#include <string>

#include "runtime/render/Texture.h"
#include "runtime/scene/Component.h"

class PurchaseItemBase : public rt::Component {
public:
    int Cost = 0;
    std::string ItemName;
    std::string ItemDescription;
    rt::TexturePtr ItemImage;

    void Update() override;

    // Grants the item (already paid for).
    virtual void DoPurchase() = 0;
    virtual bool IsPurchased() const { return false; }

protected:
    // Re-applies the stored look to the shop's avatar ("PrefabPlayer"), when it is there.
    static void ReloadShopAvatar();
    static void AddToCustomizablesBought();
};
