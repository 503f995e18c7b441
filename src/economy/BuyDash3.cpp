// Selling dash level 3.
#include "economy/BuyDash3.h"

#include "core/ConstStrings.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Buying sets the dash flag and puts the level straight to 3, whatever it was; ownership reads
// only the level, and a missing one counts as 0.
const bool registered = rt::RegisterComponent<BuyDash3>("BuyDash3").Base<PurchaseItemBase>().Done();
}

void BuyDash3::DoPurchase() {
    rt::Prefs::SetInt(ConstStrings::DashEnabled, 1);
    rt::Prefs::SetInt(ConstStrings::CurrDashLevel, 3);
}

bool BuyDash3::IsPurchased() const {
    return rt::Prefs::GetInt(ConstStrings::CurrDashLevel, 0) > 2;
}
