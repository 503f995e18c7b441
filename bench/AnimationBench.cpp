// Clip animation cost: 50 models of 12 parts, each playing a looping body clip with cross-fades
// between two of them and an additive clip on a second layer.
#include "AllocationCounter.h"

#include "runtime/anim/Animation.h"
#include "runtime/anim/AnimationSystem.h"
#include "runtime/log/Log.h"
#include "runtime/scene/Engine.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Shared by BodyClip, which writes curves for Part0 to Part11, and by the benchmark, which creates
// children with those same names. Both must use one count, or some curves would have no part to
// move.
constexpr int kParts = 12;

rt::AnimationClipPtr BodyClip(const std::string& name, float phase) {
    rt::AnimationClip::Builder b(name);
    b.Wrap(rt::WrapMode::Loop);
    for (int p = 0; p < kParts; ++p) {
        const std::string path = "Part" + std::to_string(p);
        std::vector<std::pair<float, float>> rot, pos;
        for (int k = 0; k <= 4; ++k) {
            const float t = 0.25f * static_cast<float>(k);
            rot.push_back({t, 30.f * std::sin(6.283f * (t + phase + 0.1f * p))});
            pos.push_back({t, 0.2f * std::cos(6.283f * (t + phase))});
        }
        b.Curve(path, rt::AnimProperty::RotationX, rot);
        b.Curve(path, rt::AnimProperty::PositionY, pos);
    }
    return b.Build();
}

void BM_Animation50Models(benchmark::State& state) {
    rt::Log::SetQuiet(true);
    rt::Engine engine;
    rt::AnimationClipPtr idle = BodyClip("idle", 0.f), run = BodyClip("run", 0.3f);
    rt::AnimationClipPtr nod = rt::AnimationClip::Builder("nod")
                                   .Curve("Part0", rt::AnimProperty::RotationY, {{0.f, 0.f}, {0.5f, 20.f}, {1.f, 0.f}})
                                   .Curve("Part1", rt::AnimProperty::RotationY, {{0.f, 0.f}, {0.5f, 20.f}, {1.f, 0.f}})
                                   .Wrap(rt::WrapMode::Loop)
                                   .Build();
    std::vector<rt::Animation*> models;
    for (int m = 0; m < 50; ++m) {
        rt::GameObject* root = rt::GameObject::Create("Model");
        for (int p = 0; p < kParts; ++p) rt::GameObject::Create("Part" + std::to_string(p), &root->transform());
        auto* a = root->AddComponent<rt::Animation>();
        a->AddClip(idle);
        a->AddClip(run);
        a->AddClip(nod);
        // The result of State is dereferenced directly, so the clip has to be added first. Layer
        // and blend mode are set before Play so that nod starts on top of the body clip.
        a->State("nod")->layer = 1;
        a->State("nod")->blendMode = rt::AnimationBlendMode::Additive;
        a->Play("idle");
        a->Play("nod");
        models.push_back(a);
    }
    auto& system = engine.GetSystem<rt::AnimationSystem>();
    int frame = 0;
    auto step = [&] {
        // Every 30 frames, half a second, each model switches body clip. At frame 0 even models go
        // to idle and odd ones to run; at frame 30 they swap. A fade of 0.25 s lasts about 15
        // frames, so roughly half of the frames blend two body clips.
        if (frame % 30 == 0)
            for (size_t i = 0; i < models.size(); ++i) models[i]->CrossFade((frame / 30 + i) % 2 ? "run" : "idle", 0.25f);
        // Calls the animation system directly instead of engine.Step, which keeps the rest of the
        // engine's frame out of the time.
        system.AfterSequences(1.f / 60.f);
        ++frame;
    };
    // Two seconds of warm-up cover four rounds of cross-fades, so both directions have run before
    // allocations are counted.
    for (int i = 0; i < 120; ++i) step();
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocationCount();
        step();
        allocations += bench::AllocationCount() - before;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Animation50Models)->Unit(benchmark::kMicrosecond);

}  // namespace
