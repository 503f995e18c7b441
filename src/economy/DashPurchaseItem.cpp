// Selling dash levels.
#include "economy/DashPurchaseItem.h"

#include "core/ConstStrings.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Level 1 and the higher levels use different keys, and each item tests the key it writes.
const bool registered = rt::RegisterComponent<DashPurchaseItem>("DashPurchaseItem").Field("Level", &DashPurchaseItem::Level).Base<PurchaseItemBase>().Done();
}

void DashPurchaseItem::DoPurchase() {
    if (Level == 1)
        rt::Prefs::SetInt(ConstStrings::DashEnabled, 1);
    else
        rt::Prefs::SetInt(ConstStrings::CurrDashLevel, Level);
}

bool DashPurchaseItem::IsPurchased() const {
    if (Level == 1) return rt::Prefs::GetInt(ConstStrings::DashEnabled, 0) == 1;
    // A missing level reads as 1, so level 2 starts unowned; a stored 3 covers 2 as well.
    return rt::Prefs::GetInt(ConstStrings::CurrDashLevel, 1) >= Level;
}
