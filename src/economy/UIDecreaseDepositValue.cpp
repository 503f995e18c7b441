// Lowering the deposit amount.
#include "economy/UIDecreaseDepositValue.h"

#include "economy/ShopSetup.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// While the button is held, UIHoldBase calls DoAction repeatedly, and each call takes the current
// step off the shop's deposit amount.
const bool registered = rt::RegisterComponent<UIDecreaseDepositValue>("UIDecreaseDepositValue").Base<UIHoldBase>().Done();
}

void UIDecreaseDepositValue::DoAction() {
    if (ShopSetup* shop = ShopSetup::Instance()) shop->DecreaseDepositValue(valueIncrement);
}
