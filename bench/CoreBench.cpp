// Frame-loop costs: components with a per-frame step, and waiting sequences.
#include "runtime/log/Log.h"
#include "runtime/scene/Engine.h"

#include <benchmark/benchmark.h>

namespace {

// Does almost nothing in Update, so the measured time is mainly the engine's cost of reaching each
// component.
class Stepper : public rt::Component {
public:
    float acc = 0.f;
    void Update() override { acc += 1.f; }
};

class Idle : public rt::Component {};

class Waiter : public rt::Component {
public:
    rt::Co Loop() {
        // Never finishes: each resume goes straight back to waiting, so every started sequence is
        // resumed once per frame for the whole run.
        for (;;) {
            auto next = rt::NextFrame();
            co_await next;
        }
    }
    rt::Co Sleep() {
        // A million seconds is over eleven days, so no sleeper wakes while the benchmark runs.
        auto w = rt::WaitSeconds(1e6f);
        co_await w;
    }
};

void BM_FrameWithSteppingComponents(benchmark::State& state) {
    rt::Log::SetQuiet(true);
    rt::Engine engine;
    for (int i = 0; i < state.range(0); ++i) rt::GameObject::Create("o")->AddComponent<Stepper>();
    // Components without a per-frame step must cost nothing per frame.
    for (int i = 0; i < state.range(0); ++i) rt::GameObject::Create("i")->AddComponent<Idle>();
    // One frame runs untimed, so work done only on the first step stays out of the result.
    engine.Step();
    for (auto _ : state) engine.Step();
    // Counts only the Stepper objects. With Arg(1000) the scene holds 2000 components, but 1000
    // items are reported per frame.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithSteppingComponents)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ResumeSequencesEachFrame(benchmark::State& state) {
    rt::Engine engine;
    auto* w = rt::GameObject::Create("w")->AddComponent<Waiter>();
    // All the sequences belong to one component, so the per-frame cost comes from the sequences
    // and not from many objects.
    for (int i = 0; i < state.range(0); ++i) w->StartSequence(w->Loop());
    for (auto _ : state) engine.Step();
}
BENCHMARK(BM_ResumeSequencesEachFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_SleepingSequences(benchmark::State& state) {
    rt::Engine engine;
    auto* w = rt::GameObject::Create("w")->AddComponent<Waiter>();
    for (int i = 0; i < state.range(0); ++i) w->StartSequence(w->Sleep());
    for (auto _ : state) engine.Step();
}
BENCHMARK(BM_SleepingSequences)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_StartSequence(benchmark::State& state) {
    rt::Engine engine;
    auto* w = rt::GameObject::Create("w")->AddComponent<Waiter>();
    for (auto _ : state) {
        auto h = w->StartSequence(w->Sleep());
        // Stopping by handle in the same iteration keeps waiting sequences from piling up as the
        // iteration count grows. The time therefore covers a start and a stop together.
        w->StopSequence(h);
    }
}
BENCHMARK(BM_StartSequence);

}  // namespace
