// Paying for the dash and the lightning.
#include "abilities/AbilityCost.h"

#include "climb/CoinTracker.h"
#include "economy/Bank.h"

bool AbilityCost::Affordable(float price) { return price <= Bank::Instance().GetWalletMoney() + CoinTracker::NumCoins; }

void AbilityCost::Pay(float price) {
    CoinTracker::NumCoins -= price;
    if (CoinTracker::NumCoins < 0.f) {
        // Through the bank's spending, so that the tally of gathered gold never exceeds the wallet.
        Bank::Instance().SpendMoneyFromWallet(-CoinTracker::NumCoins);
        CoinTracker::NumCoins = 0.f;
    }
}
