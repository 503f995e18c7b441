// Opening the withdraw panel.
#include "economy/UIOpenWithdrawPanel.h"

#include "economy/ShopSetup.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Sets the shop's withdraw amount back to 0 on a click, so an amount left from an earlier visit
// does not reappear.
const bool registered = rt::RegisterComponent<UIOpenWithdrawPanel>("UIOpenWithdrawPanel").Method("OnClick", &UIOpenWithdrawPanel::OnClick).Done();
}

void UIOpenWithdrawPanel::OnClick() {
    if (ShopSetup* shop = ShopSetup::Instance()) shop->ResetWithdrawValue();
}
