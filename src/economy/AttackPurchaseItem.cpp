// Selling lightning levels.
#include "economy/AttackPurchaseItem.h"

#include "core/ConstStrings.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Keeps one stored level for all such items, so buying level 3 makes levels 1 and 2 count as
// owned.
const bool registered = rt::RegisterComponent<AttackPurchaseItem>("AttackPurchaseItem").Field("Level", &AttackPurchaseItem::Level).Base<PurchaseItemBase>().Done();
}

void AttackPurchaseItem::DoPurchase() {
    rt::Prefs::SetInt(ConstStrings::CurrentAttackLevel, Level);
}

bool AttackPurchaseItem::IsPurchased() const {
    // The -1 default leaves even a level 0 item unowned.
    return rt::Prefs::GetInt(ConstStrings::CurrentAttackLevel, -1) >= Level;
}
