// Physics step costs: trigger platforms on a turning tower with a jumping capsule and falling
// trigger spheres (and with the tower still), and the mix of 400 triggers and 100 dynamic bodies.
#include "AllocationCounter.h"

#include "runtime/log/Log.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/CapsuleCollider.h"
#include "runtime/physics/PhysicsSystem.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/physics/SphereCollider.h"
#include "runtime/scene/Engine.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

struct TowerScene {
    rt::GameObject* tower = nullptr;
    rt::Rigidbody* avatar = nullptr;
    std::vector<rt::Rigidbody*> drops;
    float dropTop = 0.f;
};

// `platforms` trigger boxes on a tower of radius 12, a frozen-rotation capsule that jumps through
// them, and `drops` falling spheres (triggers, or solid when `solidDrops`).
TowerScene BuildTower(int platforms, int drops, bool solidDrops) {
    TowerScene s;
    s.tower = rt::GameObject::Create("Tower");
    for (int i = 0; i < platforms; ++i) {
        rt::GameObject* slot = rt::GameObject::Create("Slot", &s.tower->transform());
        slot->transform().SetLocalEulerAngles({0.f, static_cast<float>(i) * 137.5f, 0.f});
        rt::GameObject* plat = rt::GameObject::Create("Platform", &slot->transform());
        plat->transform().SetLocalPosition({0.f, 0.4f * static_cast<float>(i), 12.f});
        auto* box = plat->AddComponent<rt::BoxCollider>();
        box->size = {3.f, 0.5f, 2.f};
        box->isTrigger = true;
    }
    rt::GameObject* av = rt::GameObject::Create("Avatar");
    av->transform().SetPosition({0.f, 10.f, 12.f});
    s.avatar = av->AddComponent<rt::Rigidbody>();
    s.avatar->constraints = rt::RigidbodyConstraints::FreezeRotation | rt::RigidbodyConstraints::FreezePositionX |
                            rt::RigidbodyConstraints::FreezePositionZ;
    av->AddComponent<rt::CapsuleCollider>();
    s.dropTop = 0.4f * static_cast<float>(platforms);
    for (int i = 0; i < drops; ++i) {
        rt::GameObject* d = rt::GameObject::Create("Drop");
        const float a = static_cast<float>(i) * 0.7f;
        d->transform().SetPosition({12.f * std::sin(a), s.dropTop * static_cast<float>(i) / static_cast<float>(drops),
                                    12.f * std::cos(a)});
        s.drops.push_back(d->AddComponent<rt::Rigidbody>());
        auto* sphere = d->AddComponent<rt::SphereCollider>();
        sphere->radius = 0.4f;
        sphere->isTrigger = !solidDrops;
    }
    return s;
}

void Recycle(TowerScene& s) {
    if (s.avatar->transform().position().y < 0.f) s.avatar->SetVelocity({0.f, 20.f, 0.f});
    for (rt::Rigidbody* d : s.drops)
        if (d->transform().position().y < 0.f) {
            const glm::vec3 p = d->transform().position();
            d->transform().SetPosition({p.x, s.dropTop, p.z});
            d->SetVelocity({0.f, 0.f, 0.f});
        }
}

void RunSteps(benchmark::State& state, int platforms, int drops, bool solidDrops, float degreesPerStep) {
    rt::Log::SetQuiet(true);
    rt::Engine engine;
    TowerScene s = BuildTower(platforms, drops, solidDrops);
    auto& physics = engine.GetSystem<rt::PhysicsSystem>();
    physics.SetProfiling(true);
    for (int i = 0; i < 100; ++i) {  // settle: bodies built, pairs found, pools grown
        s.tower->transform().Rotate(glm::vec3(0, 1, 0), degreesPerStep);
        physics.FixedStep(0.02f);
        Recycle(s);
    }
    double sync = 0, world = 0, place = 0, scan = 0, manifolds = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        if (degreesPerStep != 0.f) s.tower->transform().Rotate(glm::vec3(0, 1, 0), degreesPerStep);
        const std::uint64_t before = bench::AllocationCount();
        physics.FixedStep(0.02f);
        allocations += bench::AllocationCount() - before;
        Recycle(s);
        const auto& t = physics.lastTimings();
        sync += static_cast<double>(t.syncNanos);
        world += static_cast<double>(t.worldNanos);
        place += static_cast<double>(t.placeNanos);
        scan += static_cast<double>(t.scanNanos);
        manifolds += t.manifolds;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["sync_us"] = sync / n / 1e3;
    state.counters["world_us"] = world / n / 1e3;
    state.counters["place_us"] = place / n / 1e3;
    state.counters["scan_us"] = scan / n / 1e3;
    state.counters["manifolds"] = manifolds / n;
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / n;
    state.counters["colliders"] = physics.colliderCount();
}

// 500 trigger platforms on a tower turning every step, a jumping capsule, 50 falling trigger spheres.
void BM_PhysicsStep_TurningTower500(benchmark::State& state) { RunSteps(state, 500, 50, false, 1.2f); }
// The same scene with the tower still: the cost of a scene where only the bodies move.
void BM_PhysicsStep_StillTower500(benchmark::State& state) { RunSteps(state, 500, 50, false, 0.f); }
// 400 trigger platforms under a turning parent and 100 solid dynamic bodies.
void BM_PhysicsStep_400Triggers100Bodies(benchmark::State& state) { RunSteps(state, 400, 100, true, 1.2f); }

BENCHMARK(BM_PhysicsStep_TurningTower500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStep_StillTower500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStep_400Triggers100Bodies)->Unit(benchmark::kMicrosecond);

}  // namespace
