// Raising the withdraw amount.
#include "economy/UIIncreaseWithdrawValue.h"

#include "economy/ShopSetup.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// While the button is held, UIHoldBase calls DoAction repeatedly, and each call adds the current
// step to the shop's withdraw amount.
const bool registered = rt::RegisterComponent<UIIncreaseWithdrawValue>("UIIncreaseWithdrawValue").Base<UIHoldBase>().Done();
}

void UIIncreaseWithdrawValue::DoAction() {
    if (ShopSetup* shop = ShopSetup::Instance()) shop->IncreaseWithdrawValue(valueIncrement);
}
