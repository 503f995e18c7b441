// The shopper the kill loop (scripts/probe-kill-loop.py) kills: the shop scene of the game's content,
// open over a store on disk, where it deposits, withdraws, buys what the shop sells and lets the
// bank's interest fall due on a clock that runs half an hour a step. Each step and its number are
// one batch; once it has returned, the store's values are printed. A new run goes on from the
// store's step, as a restarted game goes on from its save.
//   quendral_shop_probe shop FILE    shops until killed, printing "step wallet bank tally lives date"
//   quendral_shop_probe check FILE   prints the same of what the store holds
#include "core/ConstStrings.h"
#include "economy/Bank.h"
#include "economy/PurchaseItem.h"
#include "economy/PurchaseItemBase.h"
#include "economy/ShopSetup.h"
#include "runtime/data/SceneLoader.h"
#include "runtime/log/Log.h"
#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/Engine.h"

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <string_view>

namespace {

constexpr const char* kStepKey = "PROBE_STEP";

rt::DateTime ClockAt(int step) { return rt::DateTime::FromCivil(2026, 1, 1, 0, 0, 0)->AddSeconds(1800.0 * step); }

void Print(rt::PrefStore& store) {
    std::printf("%d %.2f %.2f %.2f %d %s\n", store.GetInt(kStepKey, 0), store.GetFloat(ConstStrings::WalletMoney, 0.f),
                store.GetFloat(ConstStrings::BankMoney, 0.f), store.GetFloat(ConstStrings::InGameCollectedCoins, 0.f),
                store.GetInt(ConstStrings::Life, 0), store.GetString(ConstStrings::LastSaveInterval, "-").c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s shop FILE | check FILE\n", argv[0]);
        return 2;
    }
    const std::string_view mode = argv[1];
    rt::PrefStore store(argv[2]);
    if (mode == "check") {
        Print(store);
        return store.IsPersisting() ? 0 : 1;
    }
    if (mode != "shop") return 2;
    rt::Log::SetQuiet(true);
    rt::Prefs::Install(&store);
    int step = store.GetInt(kStepKey, 0);
    Bank::SetClock([&step] { return ClockAt(step); });
    rt::Engine engine;
    engine.SetSceneSource(std::make_shared<rt::SceneLoader>());
    if (!engine.LoadSceneNow("Shop")) return 1;
    engine.StepFrames(2);
    // The counter and the goods sit in panels that are hidden until the player opens them.
    ShopSetup* shop = engine.FindObjectOfType<ShopSetup>();
    if (!shop) return 1;
    PurchaseItem* counter = shop->gameObject().GetComponentInChildren<PurchaseItem>(true);
    const std::vector<PurchaseItemBase*> items = shop->gameObject().GetComponentsInChildren<PurchaseItemBase>(true);
    if (!counter || items.empty()) {
        std::fprintf(stderr, "the shop scene has no purchase counter or nothing to sell\n");
        return 1;
    }
    Bank& bank = Bank::Instance();
    for (;;) {
        ++step;
        std::mt19937 rng(static_cast<unsigned>(step));
        {
            rt::Prefs::Batch batch(store);
            store.SetInt(kStepKey, step);
            const float wallet = bank.GetWalletMoney(), deposit = bank.GetDepositMoney();
            switch (rng() % 5) {
                case 0: bank.Deposit(std::uniform_real_distribution<float>(0.f, wallet)(rng)); break;
                case 1: bank.Withdraw(std::uniform_real_distribution<float>(0.f, deposit)(rng)); break;
                case 2: {
                    // As the shop's counter does: what is owned is not sold again.
                    PurchaseItemBase& item = *items[rng() % items.size()];
                    if (!item.IsPurchased()) counter->Buy(item);
                    break;
                }
                case 3: {
                    // A won run's coins, into the wallet and the tally together.
                    const float coins = static_cast<float>(rng() % 500);
                    bank.SetWalletMoney(wallet + coins);
                    bank.SetInGameCollectedMoney(bank.GetInGameCollectedMoney() + coins);
                    break;
                }
                default: break;  // the shop stays open: its frames apply the interest due
            }
            engine.Step();
        }
        Print(store);
    }
}
