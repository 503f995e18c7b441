// Paying for the dash and the lightning.
#include "abilities/AbilityCost.h"

#include "climb/CoinTracker.h"
#include "core/GameStatistics.h"
#include "economy/Bank.h"
#include "runtime/prefs/Prefs.h"

#include <algorithm>

bool AbilityCost::Affordable(float price) { return price <= Bank::Instance().GetWalletMoney() + CoinTracker::NumCoins; }

void AbilityCost::Pay(float price) {
    rt::Prefs::Batch batch;
    // The wallet's share is counted by the bank as it pays.
    GameStatistics::Add(GameStatistics::kCoinsSpent, std::clamp(CoinTracker::NumCoins, 0.f, std::max(price, 0.f)));
    CoinTracker::NumCoins -= price;
    if (CoinTracker::NumCoins < 0.f) {
        // Through the bank's spending, so that the tally of gathered gold never exceeds the wallet.
        Bank::Instance().SpendMoneyFromWallet(-CoinTracker::NumCoins);
        CoinTracker::NumCoins = 0.f;
    }
}
