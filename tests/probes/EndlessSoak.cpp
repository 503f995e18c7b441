// The endless climb for a long while in simulated time (fixed 60 Hz steps, the autopilot steering,
// lives and gold enough to go on; a climber that is out of lives starts the climb again), sampled
// each simulated minute for the process's resident memory and the processor time of a frame.
//   quendral_soak [--minutes N] [--seed S] [--check-cost]
// Prints "minute rss_kib frame_us height" a minute, then a verdict line. Fails (status 1) when the
// memory grows by more than 16 MiB and 5 % past the first tenth of the run (the warm-up: caches,
// pools, the first sounds), or, with --check-cost, when the frames of the last tenth cost more than
// 1.5 times those just after the warm-up. Run under the sanitizers, LeakSanitizer checks at exit.
#include "climb/Autopilot.h"
#include "climb/PlayerEntity.h"
#include "climb/PlayerHeightReader.h"
#include "core/ConstStrings.h"
#include "core/Mediator.h"
#include "runtime/data/SceneLoader.h"
#include "runtime/log/Log.h"
#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/random/Random.h"
#include "runtime/scene/Engine.h"

#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

long ResidentKib() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The main thread's processor time: a machine busy with other work changes it less than the clock.
double ThreadCpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Stock() {
    rt::Prefs::SetInt(ConstStrings::Life, 3);
    rt::Prefs::SetFloat(ConstStrings::WalletMoney, 5000000.f);
}

}  // namespace

int main(int argc, char** argv) {
    int minutes = 60;
    unsigned long long seed = 1;
    bool checkCost = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--minutes") && i + 1 < argc) minutes = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc) seed = std::strtoull(argv[++i], nullptr, 10);
        else if (!std::strcmp(argv[i], "--check-cost")) checkCost = true;
        else {
            std::fprintf(stderr, "usage: %s [--minutes N] [--seed S] [--check-cost]\n", argv[0]);
            return 2;
        }
    }
    rt::Log::SetQuiet(true);
    const std::unique_ptr<rt::PrefStore> store = rt::PrefStore::InMemory();
    rt::Prefs::Install(store.get());
    Stock();
    int restarts = 0;
    std::vector<long> rss;
    std::vector<double> cost;
    {
        rt::Engine engine;
        rt::Random::Seed(seed);
        engine.SetSceneSource(std::make_shared<rt::SceneLoader>());
        auto* pilot = rt::GameObject::Create("Autopilot")->AddComponent<Autopilot>();
        rt::DontDestroyOnLoad(&pilot->gameObject());
        if (!engine.LoadSceneNow("Endless")) return 1;
        int deadFrames = 0;
        for (int minute = 1; minute <= minutes; ++minute) {
            const double start = ThreadCpuMicros();
            for (int frame = 0; frame < 3600; ++frame) {
                engine.Step();
                Mediator* m = Mediator::Instance();
                const bool dead = !m || !m->Player || m->Player->isDead();
                deadFrames = dead ? deadFrames + 1 : 0;
                // Out of lives, the fail screen waits for the player: the soak climbs again.
                if (deadFrames > 600) {
                    Stock();
                    if (!engine.LoadSceneNow("Endless")) return 1;
                    ++restarts;
                    deadFrames = 0;
                }
            }
            const double us = (ThreadCpuMicros() - start) / 3600.0;
            rss.push_back(ResidentKib());
            cost.push_back(us);
            std::printf("%d %ld %.1f %.0f\n", minute, rss.back(), us, PlayerHeightReader::PlayerMaxHeight());
            std::fflush(stdout);
        }
        engine.Quit();
    }
    rt::Prefs::Install(nullptr);

    const size_t warm = std::max<size_t>(1, rss.size() / 10);
    const long settled = rss[warm - 1];
    const long most = *std::max_element(rss.begin() + static_cast<long>(warm - 1), rss.end());
    const long growth = most - settled;
    const bool memoryFlat = growth <= std::max<long>(16 * 1024, settled / 20);
    const size_t tenth = std::max<size_t>(1, cost.size() / 10);
    const double early = Median({cost.begin() + static_cast<long>(warm - 1), cost.begin() + static_cast<long>(std::min(cost.size(), warm - 1 + tenth))});
    const double late = Median({cost.end() - static_cast<long>(tenth), cost.end()});
    const bool costFlat = late <= early * 1.5;
    std::printf("soak: %d simulated minutes, %d restarts, rss %ld KiB after the warm-up, at most %ld KiB (%+ld), "
                "frame %.1f us early, %.1f us late: memory %s, frame cost %s\n",
                minutes, restarts, settled, most, growth, early, late, memoryFlat ? "flat" : "GROWS",
                costFlat ? "flat" : (checkCost ? "GROWS" : "grows (not checked)"));
    return memoryFlat && (costFlat || !checkCost) ? 0 : 1;
}
