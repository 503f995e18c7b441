// Clearing the withdraw amount.
#include "economy/UIWipeWithdrawAmount.h"

#include "economy/ShopSetup.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Puts the shop's entered withdraw amount back to 0 on a click; the gold in wallet and bank is not
// touched.
const bool registered = rt::RegisterComponent<UIWipeWithdrawAmount>("UIWipeWithdrawAmount").Method("OnClick", &UIWipeWithdrawAmount::OnClick).Done();
}

void UIWipeWithdrawAmount::OnClick() {
    if (ShopSetup* shop = ShopSetup::Instance()) shop->ResetWithdrawValue();
}
