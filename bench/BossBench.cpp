// A frame of a dragon fight as it ships, headless, against a frame of the endless climb in the same
// run: the scenes from the content with the autopilot playing, measured over 30 s of play after the
// first 4 (the third dragon rains fire and sweeps its flame; the last one lands and fights beside
// the wizard), with the HUD, the health bar, the dragon's clips and particles, the fire and the
// falling coins. Allocations per frame are counted.
#include "AllocationCounter.h"

#include "bosses/Dragon.h"
#include "climb/Autopilot.h"
#include "runtime/data/SceneLoader.h"
#include "runtime/log/Log.h"
#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/random/Random.h"
#include "runtime/scene/Engine.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

void BM_PlayFrame(benchmark::State& state, const char* scene) {
    rt::Log::SetQuiet(true);
    auto store = rt::PrefStore::InMemory();
    rt::Prefs::Install(store.get());
    {
        rt::Engine engine;
        rt::Random::Seed(7);
        engine.SetSceneSource(std::make_shared<rt::SceneLoader>());
        auto* pilot = rt::GameObject::Create("Autopilot")->AddComponent<Autopilot>();
        rt::DontDestroyOnLoad(&pilot->gameObject());
        if (!engine.LoadSceneNow(scene)) std::abort();
        engine.StepFrames(4 * 60);
        std::uint64_t allocations = 0;
        for (auto _ : state) {
            const std::uint64_t before = bench::AllocationCount();
            engine.Step();
            allocations += bench::AllocationCount() - before;
        }
        state.counters["allocs/frame"] =
            benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
        state.counters["objects"] = static_cast<double>(engine.objects().size());
        const Dragon* dragon = engine.FindObjectOfType<Dragon>();
        state.counters["fighting"] = dragon && !dragon->IsDead;
    }
    rt::Prefs::Install(nullptr);
}

BENCHMARK_CAPTURE(BM_PlayFrame, Endless, "Endless")->Iterations(1800)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlayFrame, ThirdDragon, "Level_12")->Iterations(1800)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlayFrame, LastDragon, "Level_16")->Iterations(1800)->Repetitions(3)->Unit(benchmark::kMicrosecond);
// The other scenes of the benchmark report (scripts/bench.sh), named as the content names them.
BENCHMARK_CAPTURE(BM_PlayFrame, Splash, "Splash")->Iterations(1800)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlayFrame, MainMenu, "MainMenu")->Iterations(1800)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlayFrame, StoryMenu, "StoryMenu")->Iterations(1800)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlayFrame, Shop, "Shop")->Iterations(1800)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlayFrame, CharacterCreation, "CharacterCreation")->Iterations(1800)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlayFrame, Level_1, "Level_1")->Iterations(1800)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlayFrame, Level_4, "Level_4")->Iterations(1800)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlayFrame, Endless_Harder, "Endless_Harder")->Iterations(1800)->Repetitions(3)->Unit(benchmark::kMicrosecond);

}  // namespace
