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

// A bank with a deposit on a memory store and the real clock, for as long as it lives.
struct FundedBank {
    std::unique_ptr<rt::PrefStore> store = rt::PrefStore::InMemory();
    FundedBank() {
        rt::Prefs::Install(store.get());
        Bank::SetClock(nullptr);
        bank.SetWalletMoney(5000.f);
        bank.Deposit(4000.f);
    }
    ~FundedBank() { rt::Prefs::Install(nullptr); }
    Bank bank;
};

void BM_BankTryToApplyInterestNothingDue(benchmark::State& state) {
    FundedBank f;
    for (auto _ : state) benchmark::DoNotOptimize(f.bank.TryToApplyInterest());
}
BENCHMARK(BM_BankTryToApplyInterestNothingDue);

void BM_BankSecondsTillNextReward(benchmark::State& state) {
    FundedBank f;
    for (auto _ : state) benchmark::DoNotOptimize(f.bank.SecondsTillNextReward());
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
