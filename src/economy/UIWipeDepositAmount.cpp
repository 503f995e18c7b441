// Clearing the deposit amount.
#include "economy/UIWipeDepositAmount.h"

#include "economy/ShopSetup.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Puts the shop's entered deposit amount back to 0 on a click; the gold in wallet and bank is not
// touched.
const bool registered = rt::RegisterComponent<UIWipeDepositAmount>("UIWipeDepositAmount").Method("OnClick", &UIWipeDepositAmount::OnClick).Done();
}

void UIWipeDepositAmount::OnClick() {
    if (ShopSetup* shop = ShopSetup::Instance()) shop->ResetDepositValue();
}
