// The lightning's choice of targets: a final-fight caster with five bolts attacking every frame
// while the avatar moves among registered targets (so their order changes), with 0 and 200 targets.
// The frame includes the targets' distance updates and the bolts' drawing; it allocates nothing.
#include "AllocationCounter.h"

#include "abilities/AttackAbility.h"
#include "abilities/AttackableTarget.h"
#include "abilities/LightningAttack.h"
#include "climb/ControllerManager.h"
#include "climb/PlayerEntity.h"
#include "core/Mediator.h"
#include "runtime/log/Log.h"
#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/random/Random.h"
#include "runtime/scene/Engine.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

// Builds a small scene over an in-memory store with a fixed seed, warms it up, then times one
// frame per iteration. The `frame` lambda serves both the warm-up and the timed loop, so both do
// the same work. The allocation count is read around each timed frame and reported as an average.
void BM_LightningTargetChoice(benchmark::State& state) {
    rt::Log::SetQuiet(true);
    auto store = rt::PrefStore::InMemory();
    rt::Prefs::Install(store.get());
    rt::Random::Seed(7);
    {
        // The inner block destroys the engine while the store is still installed.
        rt::Engine engine;
        rt::GameObject* avatar = rt::GameObject::Create("Player");
        avatar->AddComponent<PlayerEntity>();
        rt::GameObject* tower = rt::GameObject::Create("Tower");
        tower->AddComponent<ControllerManager>();
        tower->AddComponent<AttackAbility>();  // the player's: targets measure once there is one
        rt::GameObject* master = rt::GameObject::Create("Master");
        rt::GameObject::Create("CastPoint", &master->transform());
        auto* directory = rt::GameObject::Create("Directory")->AddComponent<Mediator>();
        directory->Player = avatar->GetComponent<PlayerEntity>();
        directory->Tower = tower->GetComponent<ControllerManager>();
        directory->Master = master;

        auto bolt = rt::GameObject::CreatePrototype("Bolt");
        bolt->AddComponent<LightningAttack>();
        rt::GameObject* caster = rt::GameObject::Create("Ally");
        // Inactive until its fields are set, so the ability first becomes active with the bolt
        // count, template and range in place.
        caster->SetActive(false);
        auto* ally = caster->AddComponent<AttackAbility>();
        ally->isPlayer = false;
        ally->numberOfLightningBolts = 5;
        ally->lightningBoltTemplate = bolt.get();
        ally->attackRange = 30.f;
        caster->SetActive(true);
        engine.Step();

        for (int i = 0; i < state.range(0); ++i) {
            rt::GameObject* go = rt::GameObject::Create("Target", &tower->transform());
            go->transform().SetPosition({rt::Random::Range(-40.f, 40.f), rt::Random::Range(-40.f, 40.f), rt::Random::Range(-5.f, 5.f)});
            go->AddComponent<AttackableTarget>()->hitPoints = 1 << 30;
        }
        engine.StepFrames(2);

        float t = 0.f;
        auto frame = [&] {
            t += 1.f / 60.f;
            // The two rates differ, so the path repeats only after t = 20 pi, about 3770 frames.
            // It stays within 20 units of the centre on each axis, inside the targets' spread of
            // 40.
            master->transform().SetPosition({20.f * std::sin(t), 20.f * std::cos(0.7f * t), 0.f});
            ally->ActivateAttackCheck();
            engine.Step();
        };
        // Two seconds of frames outside the timing, so that first-use growth is not counted.
        for (int i = 0; i < 120; ++i) frame();
        std::uint64_t allocations = 0;
        for (auto _ : state) {
            const std::uint64_t before = bench::AllocationCount();
            frame();
            // The counter covers the whole process; the difference leaves out what happens between
            // frames.
            allocations += bench::AllocationCount() - before;
        }
        state.counters["targets"] = static_cast<double>(AttackAbility::allTargets.size());
        // An average: one allocation in 1000 frames shows as 0.001.
        state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    }
    // Must come before `store` goes out of scope, or Prefs would be left with a pointer to a
    // destroyed store.
    rt::Prefs::Install(nullptr);
}
// The run with 0 targets is the baseline for the one with 200.
BENCHMARK(BM_LightningTargetChoice)->ArgName("targets")->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
