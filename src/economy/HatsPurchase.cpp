// Selling hats.
#include "economy/HatsPurchase.h"

#include "character/HatSetterNew.h"
#include "core/ConstStrings.h"
#include "economy/ShopNotificationIcons.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// A purchase creates the hat's ownership key, which the ownership test then looks for, both
// through the same cached function. The new hat index is stored before the avatar reloads, because
// the reload applies the stored look.
const bool registered = rt::RegisterComponent<HatsPurchase>("HatsPurchase")
                            .Field("HatIndex", &HatsPurchase::HatIndex)
                            .Field("maleSetter", &HatsPurchase::maleSetter)
                            .Field("femaleSetter", &HatsPurchase::femaleSetter)
                            .Base<PurchaseItemBase>()
                            .Done();
}

const std::string& HatsPurchase::OwnershipKey() const {
    // The index alone cannot show that no key was built yet: keyIndex_ starts at 0 and would match
    // a HatIndex of 0, so the empty key is tested as well.
    if (key_.empty() || keyIndex_ != HatIndex) {
        key_ = ConstStrings::OwnsHatPrefix + std::to_string(HatIndex);
        keyIndex_ = HatIndex;
    }
    return key_;
}

void HatsPurchase::DoPurchase() {
    rt::Prefs::SetString(OwnershipKey(), "");
    AddToCustomizablesBought();
    if (maleSetter) maleSetter->Unlock();
    if (femaleSetter) femaleSetter->Unlock();
    if (ShopNotificationIcons::m_HatIcon) ShopNotificationIcons::m_HatIcon->SetActive(true);
    rt::Prefs::SetInt(ConstStrings::CurrHatIndex, HatIndex);
    ReloadShopAvatar();
}

bool HatsPurchase::IsPurchased() const { return rt::Prefs::HasKey(OwnershipKey()); }
