// Lowering the withdraw amount.
#include "economy/UIDecreaseWithdrawValue.h"

#include "economy/ShopSetup.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// While the button is held, UIHoldBase calls DoAction repeatedly, and each call takes the current
// step off the shop's withdraw amount.
const bool registered = rt::RegisterComponent<UIDecreaseWithdrawValue>("UIDecreaseWithdrawValue").Base<UIHoldBase>().Done();
}

void UIDecreaseWithdrawValue::DoAction() {
    if (ShopSetup* shop = ShopSetup::Instance()) shop->DecreaseWithdrawValue(valueIncrement);
}
