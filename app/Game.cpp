// Game set-up and the headless runner.
#include "Game.h"

#include "climb/Autopilot.h"
#include "climb/FocusPause.h"
#include "core/GameSettings.h"
#include "runtime/audio/AudioSystem.h"
#include "runtime/data/SceneLoader.h"
#include "runtime/log/Log.h"
#include "runtime/platform/Platform.h"
#include "runtime/platform/RunReport.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/random/Random.h"
#include "runtime/render/RenderSystem.h"
#include "runtime/scene/Engine.h"
#include "runtime/time/Time.h"

#include <cstdio>
#include <memory>

namespace {
// Outlives the engine: components still write saved state while the last scene is torn down.
std::unique_ptr<rt::PrefStore> g_prefs;
// Never destroyed: a library that ends the process with exit() (an X error) must not find the
// input it records from already gone.
RunSession& g_session = *new RunSession;
}  // namespace

RunSession& Session() { return g_session; }

bool SetUpGame(rt::Engine& engine, const Options& options) {
    if (!options.platform.empty()) {
        auto p = rt::Platform::Parse(options.platform);
        if (!p) {
            rt::Log::Error("Unknown platform '" + options.platform + "' (android, ios or desktop)");
            return false;
        }
        rt::Platform::Override(*p);
    }
    rt::Platform::SetDeveloperMode(options.debug);
    if (options.seed) rt::Random::Seed(*options.seed);
    std::optional<std::filesystem::path> dataDir;
    if (!options.dataDir.empty()) dataDir = options.dataDir;
    g_prefs = std::make_unique<rt::PrefStore>(rt::Prefs::DefaultPath(dataDir));
    rt::Prefs::Install(g_prefs.get());
    GameSettings::ApplyAll();
    engine.SetSceneSource(std::make_shared<rt::SceneLoader>());
    engine.GetSystem<FocusPause>();
    if (!g_session.Prepare(engine, options)) return false;
    if (options.autoplay) {
        rt::GameObject* pilot = rt::GameObject::Create("Autopilot");
        pilot->AddComponent<Autopilot>();
        rt::DontDestroyOnLoad(pilot);
    }
    // Sound: a file when asked for, else the device in a window and none headless. A recording is
    // made now so that it covers the whole run; the device opens with the first scene's sounds,
    // after the window, so a machine without a display is told so before any sound driver speaks.
    rt::AudioSystem::SelectOutput(!options.audioOut.empty() ? rt::AudioOutputMode::Loopback
                                  : options.headless        ? rt::AudioOutputMode::None
                                                            : rt::AudioOutputMode::Device,
                                  options.audioOut);
    if (!options.audioOut.empty() || options.headless) engine.GetSystem<rt::AudioSystem>();
    return true;
}

std::string StartScene(const Options& options) { return g_session.StartScene(options); }

int RunHeadless(rt::Engine& engine, const Options& options) {
    if (!options.screenshot.empty()) {
        std::fprintf(stderr, "quendral: --screenshot needs a window; leave out --headless\n");
        return 2;
    }
    // The null backend draws nothing but still clears the per-frame draw lists.
    engine.GetSystem<rt::RenderSystem>();
    const std::string scene = StartScene(options);
    g_session.Begin(engine);
    if (!engine.LoadSceneNow(scene)) {
        rt::RunReport::SetOutcome("error");
        std::printf("%s\n", rt::RunReport::Line(scene, 0).c_str());
        return 1;
    }
    const std::int64_t limit = g_session.FrameLimit(options.frames >= 0 ? options.frames : 3600);
    std::int64_t frames = 0;
    std::int64_t nanos = 0;
    while (frames < limit && !engine.quitRequested() &&
           g_session.NextFrame(engine, rt::Engine::kFrameNanos60, nanos, true)) {
        engine.Frame(nanos);
        ++frames;
    }
    const bool quit = engine.quitRequested();
    if (!quit) engine.Quit();
    const bool saved = g_session.End(engine, frames, limit, quit);
    std::printf("%s\n", rt::RunReport::Line(engine.activeSceneName(), frames).c_str());
    return saved ? 0 : 1;
}
