// Game set-up and the headless runner.
#include "Game.h"

#include "climb/Autopilot.h"
#include "climb/FocusPause.h"
#include "core/GameSettings.h"
#include "runtime/audio/AudioSystem.h"
#include "runtime/audio/SoundBank.h"
#include "runtime/data/AssetLibrary.h"
#include "runtime/data/ContentPath.h"
#include "runtime/data/SceneLoader.h"
#include "runtime/log/Log.h"
#include "runtime/platform/Platform.h"
#include "runtime/platform/RunReport.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/random/Random.h"
#include "runtime/render/RenderSystem.h"
#include "runtime/render/TextureGen.h"
#include "runtime/scene/Engine.h"
#include "runtime/time/Time.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {
// Outlives the engine: components still write saved state while the last scene is torn down.
std::unique_ptr<rt::PrefStore> g_prefs;
// Never destroyed: a library that ends the process with exit() (an X error) must not find the
// input it records from already gone.
RunSession& g_session = *new RunSession;

// Whether a file can be written at `path` at the end of the run: it is created (or emptied) now
// and a byte is written and taken back, so a missing folder, a directory, a file that takes no
// writes or a full device is found before the first frame.
bool CanWriteOutput(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    const char probe = 0;
    if (ok && ::write(fd, &probe, 1) != 1) ok = false;
    if (ok && S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0) ok = false;
    if (!ok) error = std::strerror(errno);
    ::close(fd);
    return ok;
}

bool OutputsWritable(const Options& options) {
    const struct {
        const std::string& path;
        const char* what;
    } outputs[] = {{options.audioOut, "the sound recording"},
                   {options.screenshot, "the screenshot"},
                   {options.record, "the run's recording"}};
    for (const auto& o : outputs) {
        std::string error;
        if (o.path.empty() || CanWriteOutput(o.path, error)) continue;
        std::fprintf(stderr, "quendral: cannot write %s to '%s': %s\n", o.what, rt::Log::Printable(o.path).c_str(),
                     error.c_str());
        return false;
    }
    return true;
}
}  // namespace

RunSession& Session() { return g_session; }

bool SetUpGame(rt::Engine& engine, const Options& options) {
    // A window's first frame need not wait for the sounds: they are made while it opens, the music
    // as its scene asks for it. Headless runs make them as they are asked for, the same every run.
    // The shared materials' textures likewise, before the first scene is read.
    if (!options.headless) {
        rt::SoundBank::MakeInBackground();
        rt::TextureGen::MakeAhead([dir = rt::ContentPath::DefaultDir()] { return rt::AssetLibrary::TextureRecipes(dir); });
    }
    // A headless screenshot is refused by its runner, with its own reason.
    if (!(options.headless && !options.screenshot.empty()) && !OutputsWritable(options)) return false;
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
    if (!options.audioOut.empty() || options.headless) {
        rt::AudioSystem& audio = engine.GetSystem<rt::AudioSystem>();
        if (!options.audioOut.empty() && audio.mode() != rt::AudioOutputMode::Loopback) return false;  // logged
    }
    return true;
}

void KeepSaving() {
    if (g_prefs) g_prefs->Poll();
}

int EndRun(rt::Engine& engine, const Options& options, std::int64_t frames, bool framesRanOut, int code) {
    const bool quit = engine.quitRequested();
    if (!quit) engine.Quit();
    if (!options.audioOut.empty() && !engine.GetSystem<rt::AudioSystem>().FinishRecording()) {
        rt::Log::Error("The sound recording '" + options.audioOut + "' is incomplete");
        if (code == 0) code = kExitFailed;
    }
    // Another copy of the game may hold the file for a moment: a short wait beats losing progress.
    if (g_prefs && !g_prefs->Flush(std::chrono::seconds(2))) {
        rt::Log::Error("Progress could not be saved");
        rt::RunReport::Set("saved", "no");
        if (code == 0) code = kExitUnsaved;
    }
    if (!g_session.End(engine, framesRanOut, quit) && code == 0) code = kExitFailed;
    std::printf("%s\n", rt::RunReport::Line(engine.activeSceneName(), frames).c_str());
    return code;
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
        return kExitFailed;
    }
    const std::int64_t limit = g_session.FrameLimit(options.frames >= 0 ? options.frames : 3600);
    std::int64_t frames = 0;
    std::int64_t nanos = 0;
    while (frames < limit && !engine.quitRequested() &&
           g_session.NextFrame(engine, rt::Engine::kFrameNanos60, nanos, true)) {
        engine.Frame(nanos);
        KeepSaving();
        ++frames;
    }
    return EndRun(engine, options, frames, frames >= limit, 0);
}
