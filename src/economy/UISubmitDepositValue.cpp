// Confirming a deposit.
#include "economy/UISubmitDepositValue.h"

#include "economy/ShopSetup.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Passes the click to the shop, which holds the amount; the result is ignored because the shop
// itself sounds a refusal.
const bool registered = rt::RegisterComponent<UISubmitDepositValue>("UISubmitDepositValue").Method("OnClick", &UISubmitDepositValue::OnClick).Done();
}

void UISubmitDepositValue::OnClick() {
    if (ShopSetup* shop = ShopSetup::Instance()) shop->SubmitDepositValue();
}
