// Selling lives.
#include "economy/LivesPurchaseItem.h"

#include "core/ConstStrings.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
const bool registered = rt::RegisterComponent<LivesPurchaseItem>("LivesPurchaseItem").Field("lives", &LivesPurchaseItem::lives).Base<PurchaseItemBase>().Done();
}

void LivesPurchaseItem::DoPurchase() {
    rt::Prefs::SetInt(ConstStrings::Life, rt::Prefs::GetInt(ConstStrings::Life, 0) + lives);
}

bool LivesPurchaseItem::IsPurchased() const {
    if (lives < 1 || lives > 3) return false;
    const int stored = rt::Prefs::GetInt(ConstStrings::Life, 0);
    // A store holding more than 3 comes from elsewhere; the items are offered again then.
    return stored >= 0 && stored <= 3 && stored + lives > 3;
}
