// Confirming a withdrawal.
#include "economy/UISubmitWithdrawValue.h"

#include "economy/ShopSetup.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Passes the click to the shop, which holds the amount; the result is ignored because the shop
// itself sounds a refusal.
const bool registered = rt::RegisterComponent<UISubmitWithdrawValue>("UISubmitWithdrawValue").Method("OnClick", &UISubmitWithdrawValue::OnClick).Done();
}

void UISubmitWithdrawValue::OnClick() {
    if (ShopSetup* shop = ShopSetup::Instance()) shop->SubmitWithdrawValue();
}
