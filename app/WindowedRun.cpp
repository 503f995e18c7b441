// The windowed runner: a window with a GL renderer on the start scene, paced to the target frame
// rate, until the window closes, the game quits or --frames runs out.
#include "Game.h"
#include "LeakCheck.h"

#include "runtime/input/GamepadSystem.h"
#include "runtime/log/Log.h"
#include "runtime/platform/DisplayMode.h"
#include "runtime/platform/FrameLimiter.h"
#include "runtime/platform/RunReport.h"
#include "runtime/platform/Screen.h"
#include "runtime/platform/Window.h"
#include "runtime/platform/WindowSystem.h"
#include "runtime/render/GlBackend.h"
#include "runtime/render/RenderSystem.h"
#include "runtime/render/Screenshot.h"
#include "runtime/scene/Engine.h"

#include <chrono>
#include <cstdio>
#include <limits>
#include <thread>

namespace {

std::int64_t NowNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int RunWindowed(rt::Engine& engine, const Options& options) {
    std::string error;
    // The player's window (or a replay's recorded one): its size and fullscreen as set.
    rt::WindowOptions windowOptions;
    if (auto size = rt::DisplayMode::TakeWindowSizeRequest()) {
        windowOptions.width = size->first;
        windowOptions.height = size->second;
    }
    windowOptions.fullscreen = rt::Screen::fullScreen();
    std::unique_ptr<rt::Window> window = rt::Window::Open(windowOptions, error);
    if (!window) {
        std::fprintf(stderr, "quendral: cannot open a window (%s); use --headless to run without a display\n",
                     error.c_str());
        return 1;
    }
    std::unique_ptr<rt::GlBackend> backend = rt::GlBackend::Create(window->contextAlive(), error);
    if (!backend) {
        std::fprintf(stderr, "quendral: cannot draw in the window (%s); use --headless to run without one\n", error.c_str());
        return 1;
    }
    rt::Log::Info("Drawing with " + backend->description());
    KeepGraphicsDriverLoaded();
    rt::WindowSystem& input = engine.GetSystem<rt::WindowSystem>();
    input.Attach(window.get());
    rt::RenderSystem& renderer = engine.GetSystem<rt::RenderSystem>();
    renderer.SetBackend(std::move(backend));
    // The GL objects must go while the context still exists, whichever way this returns.
    struct Detach {
        rt::WindowSystem& input;
        rt::RenderSystem& renderer;
        ~Detach() {
            renderer.SetBackend(nullptr);
            input.Attach(nullptr);
        }
    } detach{input, renderer};

    // Controllers come and go while the window is open.
    engine.GetSystem<rt::GamepadSystem>();
    RunSession& session = Session();
    const std::string scene = StartScene(options);
    session.Begin(engine);
    if (!engine.LoadSceneNow(scene)) {
        rt::RunReport::SetOutcome("error");
        std::printf("%s\n", rt::RunReport::Line(scene, 0).c_str());
        return kExitFailed;
    }

    const std::int64_t limit =
        session.FrameLimit(options.frames >= 0 ? options.frames : std::numeric_limits<std::int64_t>::max());
    const bool wantShot = !options.screenshot.empty();
    rt::FrameImage shot;
    bool shotTaken = false;
    rt::FrameLimiter limiter;
    std::int64_t frames = 0;
    std::int64_t last = NowNanos() - rt::Engine::kFrameNanos60;
    std::int64_t nanos = 0;
    while (frames < limit && !engine.quitRequested()) {
        const std::int64_t now = NowNanos();
        if (!session.NextFrame(engine, now - last, nanos, false)) break;
        engine.Frame(nanos);
        last = now;
        ++frames;
        // Read before the swap: afterwards the back buffer's contents are undefined.
        if (wantShot && (frames == limit || engine.quitRequested())) shotTaken = renderer.backend().ReadPixels(shot);
        window->Swap();
        KeepSaving();
        if (session.replaying()) {
            // A replay keeps the recorded pace.
            const std::int64_t left = nanos - (NowNanos() - now);
            if (left > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(left));
        } else if (const int fps = rt::DisplayMode::pacingRate(); fps > 0) {
            limiter.Wait(fps);
        }
    }
    // EndRun quits the engine: it tells a quit of the game's own from frames that ran out.
    int code = 0;
    if (wantShot) {
        if (!shotTaken) error = "no frame was drawn";
        if (!shotTaken || !rt::Screenshot::WritePng(shot, options.screenshot, error)) {
            rt::Log::Error("Screenshot not saved: " + error);
            code = kExitFailed;
        }
    }
    return EndRun(engine, options, frames, frames >= limit, code);
}
