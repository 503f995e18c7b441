// Particle cost: 5,000 live particles (ten looping emitters of 500), simulated and handed to the
// renderer as quads each frame.
#include "AllocationCounter.h"

#include "runtime/log/Log.h"
#include "runtime/particles/ParticleSimulation.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/render/DrawList.h"
#include "runtime/scene/Engine.h"

#include <benchmark/benchmark.h>

namespace {

void BM_Particles5000(benchmark::State& state) {
    rt::Log::SetQuiet(true);
    rt::Engine engine;
    const int emitters = static_cast<int>(state.range(0));
    // Splits the same total among the emitters: Arg(10) gives ten of 500, Arg(1) a single one of
    // 5000.
    const int each = 5000 / emitters;
    for (int e = 0; e < emitters; ++e) {
        rt::GameObject* go = rt::GameObject::Create("Fx");
        // Kept inactive while it is configured, so the system becomes active only with its final
        // settings.
        go->SetActive(false);
        auto* p = go->AddComponent<rt::ParticleSystem>();
        // A rate of `each` per second with a lifetime of exactly one second holds about `each`
        // particles alive. The 50 spare places in maxParticles keep the cap from cutting into that
        // steady number.
        p->rateOverTime = static_cast<float>(each);
        p->startLifetime = {1.f, 1.f};
        p->maxParticles = each + 50;
        p->gravityModifier = 0.5f;
        p->sizeOverLifetime = {{0.f, 1.f}, {1.f, 0.f}};
        p->colorOverLifetime = {{0.f, rt::Color(1, 1, 0, 1)}, {1.f, rt::Color(1, 0, 0, 0)}};
        go->SetActive(true);
    }
    auto& sim = engine.GetSystem<rt::ParticleSimulation>();
    auto frame = [&] {
        sim.AfterSequences(1.f / 60.f);
        sim.AfterLateUpdate();
        // No renderer runs here to consume the quads, so without this clear they would build up
        // from frame to frame.
        rt::DrawList::Billboards().clear();  // the renderer's part
    };
    // Three seconds, or three lifetimes, bring the emitters to a steady population before
    // measuring.
    for (int i = 0; i < 180; ++i) frame();
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocationCount();
        frame();
        allocations += bench::AllocationCount() - before;
    }
    // Reported so that a reader can check the run really held about 5000 particles.
    int live = 0;
    for (auto* p : engine.FindObjectsOfType<rt::ParticleSystem>()) live += p->particleCount();
    state.counters["particles"] = live;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Particles5000)->Arg(10)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
