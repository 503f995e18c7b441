// Withdrawing everything.
#include "economy/UIWithdrawAll.h"

#include <cmath>

#include "core/ConstStrings.h"
#include "economy/Bank.h"
#include "economy/ShopSetup.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Works out the largest withdrawal from the stored wallet and bank and enters it in the shop; no
// gold moves until the amount is submitted.
const bool registered = rt::RegisterComponent<UIWithdrawAll>("UIWithdrawAll").Method("OnClick", &UIWithdrawAll::OnClick).Done();
}

void UIWithdrawAll::OnClick() {
    ShopSetup* shop = ShopSetup::Instance();
    if (!shop) return;
    const float wallet = rt::Prefs::GetFloat(ConstStrings::WalletMoney, 0.f);
    const float bank = rt::Prefs::GetFloat(ConstStrings::BankMoney, 0.f);
    if (bank + wallet > Bank::MaxMoney) {
        shop->SetWithdrawValue(Bank::MaxMoney - wallet);
        shop->ActivateCapPopUp();
    } else {
        // Only whole gold is entered: a bank balance of 120.7 gives 120.
        shop->SetWithdrawValue(std::trunc(bank));
    }
}
