// A headless frame of the endless climb with the autopilot playing, as the scene comes from the
// content and with the tower crowded by extra live platforms (up to 1000), to show how the frame
// grows with them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "climb/Autopilot.h"
#include "climb/ControllerManager.h"
#include "climb/PlayerEntity.h"
#include "climb/PlayerHeightReader.h"
#include "core/Mediator.h"
#include "runtime/data/ContentPath.h"
#include "runtime/data/SceneLoader.h"
#include "runtime/data/TemplateStore.h"
#include "runtime/log/Log.h"
#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/random/Random.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/GameObject.h"

namespace {

int LivePlatforms() { return static_cast<int>(rt::GameObject::FindGameObjectsWithTag("Platform").size()); }

struct ClimbRun {
    std::unique_ptr<rt::PrefStore> store = rt::PrefStore::InMemory();
    rt::Engine engine;

    ClimbRun() {
        rt::Log::SetQuiet(true);
        rt::Prefs::Install(store.get());
        rt::Random::Seed(7);
        engine.SetSceneSource(std::make_shared<rt::SceneLoader>());
        auto* pilot = rt::GameObject::Create("Autopilot")->AddComponent<Autopilot>();
        rt::DontDestroyOnLoad(&pilot->gameObject());
        if (!engine.LoadSceneNow("Endless")) std::abort();
        engine.StepSeconds(5.f);  // past the start: the climb is under way
    }
    ~ClimbRun() { rt::Prefs::Install(nullptr); }

    // Basic platforms on the tower, as the spawner places them, at random bearings over the next
    // 300 units above the avatar (far more than the measured stretch climbs), until `target` are live.
    void CrowdTo(int target) {
        std::string error;
        const rt::GameObject* basic = rt::TemplateStore::Instance().Get(rt::ContentPath::DefaultDir(), "Platform_Basic", error);
        Mediator* m = Mediator::Instance();
        if (!basic || !m || !m->Tower || !m->Player) std::abort();
        const glm::vec3 axis = m->Tower->transform().position();
        const float base = m->Player->transform().position().y + 1.f;
        for (int live = LivePlatforms(); live < target; ++live) {
            const float bearing = rt::Random::Range(0.f, 6.2831853f);
            const glm::vec3 at(axis.x + 12.f * std::sin(bearing), base + rt::Random::Range(0.f, 300.f),
                               axis.z + 12.f * std::cos(bearing));
            rt::GameObject* clone = rt::Instantiate(*basic, at, glm::quat(1, 0, 0, 0));
            const glm::vec3 centre(axis.x, at.y, axis.z);
            clone->transform().LookAt(centre + (at - centre) * 2.f);
            clone->transform().SetParent(&m->Tower->transform(), true);
        }
        engine.StepFrames(60);  // the new bodies settle into the physics world
    }
};

// Arg: live platforms wanted (0: as many as the scene has by itself).
void BM_EndlessClimbFrame(benchmark::State& state) {
    ClimbRun run;
    run.CrowdTo(static_cast<int>(state.range(0)));
    const int before = LivePlatforms();
    const float start = PlayerHeightReader::PlayerMaxHeight();
    for (auto _ : state) run.engine.Step();
    state.counters["platforms"] = before;
    state.counters["platformsAtEnd"] = LivePlatforms();
    state.counters["climbed"] = PlayerHeightReader::PlayerMaxHeight() - start;
    const Mediator* m = Mediator::Instance();
    state.counters["playing"] = m && m->Player && m->Player->gameObject().activeInHierarchy();
}
// Ten seconds of play per run: every frame measured is one of the climb, and most extra platforms
// are still above the avatar at the end.
BENCHMARK(BM_EndlessClimbFrame)
    ->ArgName("platforms")
    ->Arg(0)
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->Iterations(600)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
