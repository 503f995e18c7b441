// Per-frame costs of the economy and achievements: the shop's interest check with nothing due (real
// device clock and zone), and an achievement activated in every frame its condition holds.
#include <benchmark/benchmark.h>

#include "economy/Bank.h"
#include "runtime/log/Log.h"
#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"
#include "social/Achievement.h"

#include <memory>

namespace {

void BM_BankTryToApplyInterestNothingDue(benchmark::State& state) {
    auto store = rt::PrefStore::InMemory();
    rt::Prefs::Install(store.get());
    Bank::SetClock(nullptr);
    Bank bank;
    bank.SetWalletMoney(5000.f);
    bank.Deposit(4000.f);
    for (auto _ : state) benchmark::DoNotOptimize(bank.TryToApplyInterest());
    rt::Prefs::Install(nullptr);
}
BENCHMARK(BM_BankTryToApplyInterestNothingDue);

void BM_BankSecondsTillNextReward(benchmark::State& state) {
    auto store = rt::PrefStore::InMemory();
    rt::Prefs::Install(store.get());
    Bank::SetClock(nullptr);
    Bank bank;
    bank.SetWalletMoney(5000.f);
    bank.Deposit(4000.f);
    for (auto _ : state) benchmark::DoNotOptimize(bank.SecondsTillNextReward());
    rt::Prefs::Install(nullptr);
}
BENCHMARK(BM_BankSecondsTillNextReward);

void BM_AchievementActivateRepeated(benchmark::State& state) {
    auto store = rt::PrefStore::InMemory();
    rt::Prefs::Install(store.get());
    rt::Log::SetQuiet(true);
    Achievement a = Achievement::FromCatalogue(AchievementNumber::ThreeHundredFeet);
    a.ActivateAchievement();  // the one report happens outside the loop
    for (auto _ : state) a.ActivateAchievement();
    rt::Prefs::Install(nullptr);
}
BENCHMARK(BM_AchievementActivateRepeated);

}  // namespace
