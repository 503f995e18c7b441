// Paying for an ability or the potion: the run's coins go first, the wallet covers the rest, and
// every coin paid, from either, is counted as spent once.
#include "abilities/AbilityCost.h"
#include "climb/CoinTracker.h"
#include "core/GameStatistics.h"
#include "economy/Bank.h"
#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/Engine.h"

#include <gtest/gtest.h>

namespace {

TEST(AbilityCostTest, TheRunsCoinsGoFirstAndEveryCoinPaidIsCountedOnce) {
    std::unique_ptr<rt::PrefStore> store = rt::PrefStore::InMemory();
    rt::Prefs::Install(store.get());
    {
        rt::Engine engine;
        Bank::Instance().SetWalletMoney(10.f);
        const struct {
            float runCoins, price, runAfter, walletAfter;
        } pays[] = {
            {8.f, 5.f, 3.f, 10.f},  // the run's coins cover it
            {3.f, 5.f, 0.f, 8.f},   // they fall short: the wallet pays the rest
            {0.f, 2.f, 0.f, 6.f},   // none left: the wallet alone
        };
        float spent = GameStatistics::Get(GameStatistics::kCoinsSpent);
        for (const auto& p : pays) {
            SCOPED_TRACE(p.price);
            CoinTracker::NumCoins = p.runCoins;
            ASSERT_TRUE(AbilityCost::Affordable(p.price));
            AbilityCost::Pay(p.price);
            EXPECT_EQ(CoinTracker::NumCoins, p.runAfter);
            EXPECT_EQ(Bank::Instance().GetWalletMoney(), p.walletAfter);
            spent += p.price;
            EXPECT_EQ(GameStatistics::Get(GameStatistics::kCoinsSpent), spent);
        }
        CoinTracker::NumCoins = 0.f;
    }
    rt::Prefs::Install(nullptr);
}

}  // namespace
