// Selling outfits.
#include "economy/ClothesPurchase.h"

#include "character/ClothesSetter.h"
#include "core/ConstStrings.h"
#include "economy/ShopNotificationIcons.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Ownership rests on a preference key being present, and the purchase and the ownership test both
// get that key from one cached function. DoPurchase stores the new outfit before it reloads the
// shop's avatar, because the reload applies the stored look.
const bool registered = rt::RegisterComponent<ClothesPurchase>("ClothesPurchase")
                            .Field("setter", &ClothesPurchase::setter)
                            .Base<PurchaseItemBase>()
                            .Done();
}

const std::string& ClothesPurchase::OwnershipKey() const {
    // Rebuilt only when ItemName differs from the name the cached key was made for, so the test
    // made every frame builds no text.
    if (key_.empty() || keyName_ != ItemName) {
        key_ = ConstStrings::OwnsClothesPrefix + ItemName;
        keyName_ = ItemName;
    }
    return key_;
}

void ClothesPurchase::DoPurchase() {
    rt::Prefs::SetString(OwnershipKey(), "");
    AddToCustomizablesBought();
    if (setter) setter->Unlock();
    if (ShopNotificationIcons::m_ClothesIcon) ShopNotificationIcons::m_ClothesIcon->SetActive(true);
    rt::Prefs::SetString(ConstStrings::CurrOutFitName, ItemName);
    // Without a selector there is no object for the wardrobe's highlight to find.
    if (setter) rt::Prefs::SetString(ConstStrings::CurrOutFitGameObject, setter->gameObject().name);
    ReloadShopAvatar();
}

bool ClothesPurchase::IsPurchased() const { return rt::Prefs::HasKey(OwnershipKey()); }
