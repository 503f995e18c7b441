// The writer the kill loop (scripts/probe-kill-loop.py) kills: it commits values as fast as it can,
// alternating single values and batches, and prints each number once its commit has returned.
//   quendral_prefs_probe write FILE FIRST   writes FIRST, FIRST+1, ... until killed
//   quendral_prefs_probe check FILE         prints what the store holds: counter wallet tally
#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s write FILE FIRST | check FILE\n", argv[0]);
        return 2;
    }
    const std::string_view mode = argv[1];
    rt::PrefStore store(argv[2]);
    if (mode == "check") {
        std::printf("%d %.1f %.1f\n", store.GetInt("counter", -1), store.GetFloat("WALLET_MONEY", -1.f),
                    store.GetFloat("INGAME_COLLECTED_MONEY", -1.f));
        return store.IsPersisting() ? 0 : 1;
    }
    if (mode != "write" || argc < 4) return 2;
    for (int i = std::atoi(argv[3]);; ++i) {
        if (i % 2) {
            store.SetInt("counter", i);
        } else {
            // The wallet and the tally move together, as a win's coins do.
            rt::Prefs::Batch batch(store);
            store.SetFloat("WALLET_MONEY", static_cast<float>(i));
            store.SetString("filler", std::string(static_cast<size_t>(i % 3000), 'x'));
            store.SetFloat("INGAME_COLLECTED_MONEY", static_cast<float>(i));
            store.SetInt("counter", i);
        }
        std::printf("%d\n", i);
        std::fflush(stdout);
    }
}
