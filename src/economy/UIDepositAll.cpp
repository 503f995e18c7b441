// Depositing everything.
#include "economy/UIDepositAll.h"

#include "core/ConstStrings.h"
#include "economy/Bank.h"
#include "economy/ShopSetup.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Works out the largest deposit from the stored wallet and bank and enters it in the shop; no gold
// moves until the amount is submitted.
const bool registered = rt::RegisterComponent<UIDepositAll>("UIDepositAll").Method("OnClick", &UIDepositAll::OnClick).Done();
}

void UIDepositAll::OnClick() {
    ShopSetup* shop = ShopSetup::Instance();
    if (!shop) return;
    const float wallet = rt::Prefs::GetFloat(ConstStrings::WalletMoney, 0.f);
    const float bank = rt::Prefs::GetFloat(ConstStrings::BankMoney, 0.f);
    // With the bank 30 below MaxMoney and 100 in the wallet, 30 is entered.
    if (wallet + bank > Bank::MaxMoney) {
        shop->SetDepositValue(Bank::MaxMoney - bank);
        shop->ActivateCapPopUp();
    } else {
        shop->SetDepositValue(wallet);
    }
}
