// Opening the deposit panel.
#include "economy/UIOpenDepositPanel.h"

#include "economy/ShopSetup.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Sets the shop's deposit amount back to 0 on a click, so an amount left from an earlier visit
// does not reappear.
const bool registered = rt::RegisterComponent<UIOpenDepositPanel>("UIOpenDepositPanel").Method("OnClick", &UIOpenDepositPanel::OnClick).Done();
}

void UIOpenDepositPanel::OnClick() {
    if (ShopSetup* shop = ShopSetup::Instance()) shop->ResetDepositValue();
}
