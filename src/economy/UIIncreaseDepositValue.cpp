// Raising the deposit amount.
#include "economy/UIIncreaseDepositValue.h"

#include "economy/ShopSetup.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// While the button is held, UIHoldBase calls DoAction repeatedly, and each call adds the current
// step to the shop's deposit amount.
const bool registered = rt::RegisterComponent<UIIncreaseDepositValue>("UIIncreaseDepositValue").Base<UIHoldBase>().Done();
}

void UIIncreaseDepositValue::DoAction() {
    if (ShopSetup* shop = ShopSetup::Instance()) shop->IncreaseDepositValue(valueIncrement);
}
