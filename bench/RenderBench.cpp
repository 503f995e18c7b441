// Costs of drawing on the software renderer (SDL's offscreen driver unless a display driver is
// named): a 1280x720 frame with 500 lit boxes next to an empty frame (clear and swap) as the floor,
// the CPU side of assembling that frame, and start-up to the first drawn frame. Every measured
// frame is finished (glFinish): the offscreen swap does not flush, so unfinished frames look free.
// Times are wall-clock per frame; "CPU" includes llvmpipe's worker threads.
#include "runtime/data/SceneLoader.h"
#include "runtime/log/Log.h"
#include "runtime/platform/Screen.h"
#include "runtime/platform/Window.h"
#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/render/Camera.h"
#include "runtime/render/GlBackend.h"
#include "runtime/render/Light.h"
#include "runtime/render/Material.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/RenderSettings.h"
#include "runtime/render/RenderSystem.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/GameObject.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

struct GlRig {
    std::unique_ptr<rt::Window> window;
    rt::GlBackend* gl = nullptr;
    std::string error;

    explicit GlRig(rt::Engine& engine) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        rt::WindowOptions o;
        o.width = 1280;
        o.height = 720;
        o.hidden = true;
        o.vsync = false;
        window = rt::Window::Open(o, error);
        if (!window) return;
        auto backend = rt::GlBackend::Create(window->contextAlive(), error);
        if (!backend) return;
        gl = backend.get();
        engine.GetSystem<rt::RenderSystem>().SetBackend(std::move(backend));
    }
    void Frame(rt::Engine& engine) {
        engine.Step();
        gl->Finish();
        window->Swap();
    }
    void Release(rt::Engine& engine) {
        engine.GetSystem<rt::RenderSystem>().SetBackend(nullptr);
        window.reset();
    }
};

void BuildScene(int boxes) {
    rt::GameObject* cam = rt::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({0, 10, -32});
    cam->transform().LookAt({0, 0, 0});
    cam->AddComponent<rt::Camera>();
    auto* s = rt::GameObject::Create("Settings")->AddComponent<rt::RenderSettings>();
    s->fog = true;
    rt::GameObject* sun = rt::GameObject::Create("Sun");
    sun->transform().SetEulerAngles({50, -30, 0});
    sun->AddComponent<rt::Light>();
    std::vector<rt::MaterialPtr> mats;
    for (rt::Color c : {rt::Color(0.9f, 0.3f, 0.2f), rt::Color(0.3f, 0.8f, 0.3f), rt::Color(0.95f, 0.8f, 0.3f),
                        rt::Color(0.4f, 0.5f, 0.95f), rt::Color(0.8f, 0.8f, 0.8f)}) {
        auto m = std::make_shared<rt::Material>();
        m->color = c;
        mats.push_back(m);
    }
    for (int i = 0; i < boxes; ++i) {
        rt::GameObject* go = rt::GameObject::Create("Box");
        go->transform().SetPosition({static_cast<float>(i % 25 - 12) * 1.6f, static_cast<float>((i / 25) % 4) * 1.2f,
                                     static_cast<float>(i / 100) * 3.f + static_cast<float>((i / 25) % 4) * 0.7f});
        go->transform().SetEulerAngles({0, static_cast<float>(i * 17 % 90), 0});
        auto* r = go->AddComponent<rt::MeshRenderer>();
        r->SetMesh("box");
        r->sharedMaterial = mats[static_cast<size_t>(i) % mats.size()];
    }
}

void RenderedFrame(benchmark::State& state, int boxes) {
    rt::Log::SetQuiet(true);
    rt::Engine engine;
    GlRig rig(engine);
    if (!rig.gl) {
        state.SkipWithError(("no GL: " + rig.error).c_str());
        return;
    }
    BuildScene(boxes);
    for (int i = 0; i < 3; ++i) rig.Frame(engine);  // uploads and shader compiles out of the way
    for (auto _ : state) rig.Frame(engine);
    state.counters["draw_calls"] = rig.gl->drawCalls();
    rig.Release(engine);
}

void BM_RenderedFrame500Boxes(benchmark::State& state) { RenderedFrame(state, 500); }
BENCHMARK(BM_RenderedFrame500Boxes)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_EmptyFrameClearAndSwap(benchmark::State& state) { RenderedFrame(state, 0); }
BENCHMARK(BM_EmptyFrameClearAndSwap)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// Our own CPU work per frame: culling, sorting and matrices for 500 renderers, no GPU.
void BM_AssembleFrame500Boxes(benchmark::State& state) {
    rt::Log::SetQuiet(true);
    rt::Engine engine;
    BuildScene(500);
    rt::RenderSystem& rs = engine.GetSystem<rt::RenderSystem>();
    rs.BuildFrame();
    for (auto _ : state) benchmark::DoNotOptimize(rs.BuildFrame().opaque.size());
}
BENCHMARK(BM_AssembleFrame500Boxes)->Unit(benchmark::kMicrosecond);

// From nothing to the first finished frame: window and context, shaders, scene, first draw.
void BM_StartupToFirstDrawnFrame(benchmark::State& state) {
    rt::Log::SetQuiet(true);
    for (auto _ : state) {
        rt::Engine engine;
        GlRig rig(engine);
        if (!rig.gl) {
            state.SkipWithError(("no GL: " + rig.error).c_str());
            return;
        }
        BuildScene(500);
        rig.Frame(engine);
        state.PauseTiming();
        rig.Release(engine);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToFirstDrawnFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The game's own start: window and context, the content's start-up scene read and built (with the
// shared assets and sounds made on first use), and its first frame drawn.
void BM_StartupToFirstDrawnFrameOfSplash(benchmark::State& state) {
    rt::Log::SetQuiet(true);
    auto store = rt::PrefStore::InMemory();
    rt::Prefs::Install(store.get());
    for (auto _ : state) {
        rt::Engine engine;
        GlRig rig(engine);
        if (!rig.gl) {
            state.SkipWithError(("no GL: " + rig.error).c_str());
            break;
        }
        engine.SetSceneSource(std::make_shared<rt::SceneLoader>());
        if (!engine.LoadSceneNow("Splash")) {
            state.SkipWithError("Splash not loaded");
            break;
        }
        rig.Frame(engine);
        state.PauseTiming();
        rig.Release(engine);
        state.ResumeTiming();
    }
    rt::Prefs::Install(nullptr);
}
BENCHMARK(BM_StartupToFirstDrawnFrameOfSplash)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
