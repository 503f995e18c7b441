// A frame of the endless climb with the HUD, the pause and potion buttons, the fade and both drop
// spawners running (drops falling, coins collected, drops left behind removed), and the frame in
// which a scene switch happens (the old scene torn down, the new one built).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "AllocationCounter.h"
#include "climb/Autopilot.h"
#include "climb/Coin.h"
#include "climb/DefineSphere.h"
#include "climb/DieAfterTime.h"
#include "climb/DieAtADistance.h"
#include "climb/FallingObject.h"
#include "climb/FallingObjectManager.h"
#include "climb/InGameInterfaceManager.h"
#include "climb/MoveUpWithPlayer.h"
#include "climb/PauseButton.h"
#include "climb/PlayerEntity.h"
#include "climb/PlayerHeightReader.h"
#include "climb/PotionButton.h"
#include "core/Fade.h"
#include "core/FlashObject.h"
#include "core/Mediator.h"
#include "levels/DifficultyManager.h"
#include "runtime/anim/Animation.h"
#include "runtime/data/SceneLoader.h"
#include "runtime/log/Log.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/physics/SphereCollider.h"
#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/random/Random.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/scene/Engine.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

// Set during each measured frame (a debugger's breakpoint on malloc can test it).
extern "C" {
volatile bool quendral_bench_measuring = false;
}

namespace {

std::unique_ptr<rt::GameObject> DropTemplate(const char* name, bool coin) {
    auto t = rt::GameObject::CreatePrototype(name);
    t->AddComponent<rt::Rigidbody>();
    auto* s = t->AddComponent<rt::SphereCollider>();
    s->isTrigger = true;
    s->radius = 0.4f;
    t->AddComponent<DieAtADistance>();
    if (coin) {
        t->AddComponent<Coin>();
        auto* flash = t->AddComponent<FlashObject>();
        auto* death = t->AddComponent<DieAfterTime>();
        death->DeathTimer = Timer(Timer::TimerType::Scalable, 3.f);
        death->FlashStartTimer = Timer(Timer::TimerType::Scalable, 1.f);
        death->flash = flash;
        death->SetEnabled(false);
    } else {
        t->AddComponent<FallingObject>();
    }
    t->AddPrototypeChild("Model")->AddComponent<rt::MeshRenderer>()->SetMesh("sphere");
    return t;
}

rt::Text* Label(const char* name, rt::GameObject* parent) {
    return rt::GameObject::Create(name, &parent->transform())->AddComponent<rt::Text>();
}

// The endless scene from the content, with the run's interface and spawners added in code.
struct EndlessRun {
    std::unique_ptr<rt::PrefStore> store = rt::PrefStore::InMemory();
    rt::Engine engine;
    std::unique_ptr<rt::GameObject> rock = DropTemplate("Rock", false);
    std::unique_ptr<rt::GameObject> coin = DropTemplate("Coin", true);

    // parts: 0 the bare scene, 1 with the interface, 2 with the drop spawners too.
    explicit EndlessRun(int parts = 2) {
        rt::Log::SetQuiet(true);
        rt::Prefs::Install(store.get());
        rt::Random::Seed(7);
        rt::Prefs::SetInt("CHARACTER_LIFE", 3);
        engine.SetSceneSource(std::make_shared<rt::SceneLoader>());
        auto* pilot = rt::GameObject::Create("Autopilot")->AddComponent<Autopilot>();
        rt::DontDestroyOnLoad(&pilot->gameObject());
        if (!engine.LoadSceneNow("Endless")) std::abort();
        Mediator* m = Mediator::Instance();
        if (parts >= 1) AddInterface();
        if (parts >= 2) AddSpawners(*m);
        // Ten seconds in: drops falling, coins resting and blinking, the first ones removed.
        engine.StepFrames(600);
    }
    ~EndlessRun() { rt::Prefs::Install(nullptr); }

    void AddInterface() {
        auto* canvas = rt::GameObject::Create("HUD");
        canvas->AddComponent<rt::Canvas>();
        auto* hud = canvas->AddComponent<InGameInterfaceManager>();
        hud->coinDisplay = Label("Wallet", canvas);
        hud->heighDisplay = Label("Height", canvas);
        hud->inGameCoinsDisplay = Label("RunCoins", canvas);
        hud->potionPrice = Label("Price", canvas);
        for (const char* icon : {"Life1", "Life2", "Life3"}) {
            auto* go = rt::GameObject::Create(icon, &canvas->transform());
            go->AddComponent<rt::Image>();
            go->AddComponent<rt::Animation>()->playAutomatically = false;
            hud->lives.emplace_back(go);
        }
        auto* potion = rt::GameObject::Create("PotionButton", &canvas->transform());
        auto* pb = potion->AddComponent<PotionButton>();
        pb->theAscendButton = potion->AddComponent<rt::Button>();
        pb->ascendIcon = potion->AddComponent<rt::Image>();
        pb->priceLabel = Label("PotionPrice", potion);
        rt::GameObject::Create("PauseButton", &canvas->transform())->AddComponent<PauseButton>();
        rt::GameObject::Create("Fade")->AddComponent<Fade>();
    }

    void AddSpawners(Mediator& m) {
        auto* circle = rt::GameObject::Create("DropCircle")->AddComponent<DefineSphere>();
        const auto spawner = [&](const char* name, const rt::GameObject& tmpl, float every) {
            auto* go = rt::GameObject::Create(name);
            go->transform().SetPosition({0.f, 30.f, 0.f});
            go->AddComponent<MoveUpWithPlayer>();  // rides up with the climb
            auto* s = go->AddComponent<FallingObjectManager>();
            s->ToSpawn = {rt::Ref<rt::GameObject>(const_cast<rt::GameObject*>(&tmpl))};
            s->SpawnTime = Timer(Timer::TimerType::Scalable, every);
            s->MyRadius = circle;
            s->Angle = 40.f;
            return go;
        };
        m.ObstacleSpawner = spawner("ObstacleSpawner", *rock, 1.5f);
        m.GoldSpawner = spawner("GoldSpawner", *coin, 0.7f);
    }
};

void BM_EndlessFrameWithHudAndDrops(benchmark::State& state) {
    EndlessRun run(static_cast<int>(state.range(0)));
    // A frame in which a difficulty section begins makes that section's copies ahead of need; it
    // is counted on its own, and every other frame of the climb is a steady one.
    const DifficultyManager* difficulty = run.engine.FindObjectOfType<DifficultyManager>();
    std::uint64_t steadyAllocations = 0, sectionAllocations = 0;
    std::int64_t steadyFrames = 0, sectionStarts = 0, allocatingFrames = 0;
    double sectionSeconds = 0.0;
    for (auto _ : state) {
        const unsigned section = difficulty ? difficulty->currSection : 0;
        const std::uint64_t before = bench::AllocationCount();
        const auto began = std::chrono::steady_clock::now();
        quendral_bench_measuring = true;
        run.engine.Step();
        quendral_bench_measuring = false;
        const std::uint64_t made = bench::AllocationCount() - before;
        if (difficulty && difficulty->currSection != section) {
            ++sectionStarts;
            sectionAllocations += made;
            sectionSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        } else {
            ++steadyFrames;
            steadyAllocations += made;
            allocatingFrames += made > 0;
        }
    }
    const auto per = [](std::uint64_t n, std::int64_t d) { return d ? static_cast<double>(n) / static_cast<double>(d) : 0.0; };
    state.counters["allocs/frame"] = per(steadyAllocations, steadyFrames);
    state.counters["allocating_frames"] = static_cast<double>(allocatingFrames);
    state.counters["section_starts"] = static_cast<double>(sectionStarts);
    state.counters["allocs/section_start"] = per(sectionAllocations, sectionStarts);
    state.counters["us/section_start"] = sectionStarts ? sectionSeconds * 1e6 / static_cast<double>(sectionStarts) : 0.0;
    state.counters["objects"] = static_cast<double>(run.engine.objects().size());
    state.counters["height"] = PlayerHeightReader::PlayerMaxHeight();
    const Mediator* m = Mediator::Instance();
    state.counters["playing"] = m && m->Player && m->Player->gameObject().activeInHierarchy();
}
// Thirty seconds of play after the first ten, so that every frame measured is one of a climb.
BENCHMARK(BM_EndlessFrameWithHudAndDrops)
    ->ArgName("parts")
    ->DenseRange(0, 2)
    ->Iterations(1800)
    ->Repetitions(3)
    ->Unit(benchmark::kMicrosecond);

void BM_SceneSwitchFrame(benchmark::State& state) {
    EndlessRun run;
    for (auto _ : state) {
        state.PauseTiming();
        run.engine.LoadScene("Endless");
        state.ResumeTiming();
        run.engine.Step();  // ends with the switch
    }
}
BENCHMARK(BM_SceneSwitchFrame)->Unit(benchmark::kMillisecond)->Iterations(30);

// The frame that switches into each of the heavier scenes of the game, from the endless climb.
const char* const kSwitchScenes[] = {"Endless", "Endless_Harder", "Level_15", "StoryMenu", "MainMenu"};

void BM_SceneSwitchFrameInto(benchmark::State& state) {
    const char* scene = kSwitchScenes[state.range(0)];
    state.SetLabel(scene);
    EndlessRun run(0);
    for (auto _ : state) {
        state.PauseTiming();
        run.engine.LoadSceneNow("Endless");
        run.engine.LoadScene(scene);
        state.ResumeTiming();
        run.engine.Step();
    }
}
BENCHMARK(BM_SceneSwitchFrameInto)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
