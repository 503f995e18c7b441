// Selling dash level 2.
#include "economy/BuyDash2.h"

#include "core/ConstStrings.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Buying writes both the dash flag and level 2, but ownership reads the level alone, so a stored
// level 3 also counts as owning this.
const bool registered = rt::RegisterComponent<BuyDash2>("BuyDash2").Base<PurchaseItemBase>().Done();
}

void BuyDash2::DoPurchase() {
    rt::Prefs::SetInt(ConstStrings::DashEnabled, 1);
    rt::Prefs::SetInt(ConstStrings::CurrDashLevel, 2);
}

bool BuyDash2::IsPurchased() const {
    return rt::Prefs::GetInt(ConstStrings::CurrDashLevel, 0) > 1;
}
