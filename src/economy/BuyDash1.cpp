// Selling the dash.
#include "economy/BuyDash1.h"

#include "core/ConstStrings.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Ownership is the stored dash flag itself, so another purchase that sets it to 1, such as
// BuyDash2, makes this item owned too.
const bool registered = rt::RegisterComponent<BuyDash1>("BuyDash1").Base<PurchaseItemBase>().Done();
}

void BuyDash1::DoPurchase() {
    rt::Prefs::SetInt(ConstStrings::DashEnabled, 1);
}

bool BuyDash1::IsPurchased() const {
    return rt::Prefs::GetInt(ConstStrings::DashEnabled, 0) == 1;
}
