// --record and --replay.
#include "RunSession.h"

#include "RunTrace.h"

#include "climb/Autopilot.h"
#include "levels/RunReplay.h"
#include "runtime/log/Log.h"
#include "runtime/platform/DisplayMode.h"
#include "runtime/platform/RunReport.h"
#include "runtime/prefs/PrefStore.h"
#include "runtime/platform/Screen.h"
#include "runtime/scene/Engine.h"

#include <cstdio>

namespace {

// Keeps a run's input in a file or feeds a kept one back. Prepare sets up a recorder, a player or
// neither; with neither, the caller's own scene, frame limit and frame time pass through. Begin
// then starts the recorder, NextFrame goes before each engine frame, and End settles the outcome
// word before it is stored in the recording. A replay brings its own autopilot when the recorded
// run had one.
void AddAutopilot() {
    rt::GameObject* pilot = rt::GameObject::Create("Autopilot");
    pilot->AddComponent<Autopilot>();
    rt::DontDestroyOnLoad(pilot);
}

}  // namespace

bool RunSession::Prepare(rt::Engine& engine, const Options& options) {
    if (!options.record.empty()) {
        recordPath_ = options.record;
        recorder_ = std::make_unique<rt::InputRecorder>();
        start_ = RunReplay::StartOf(options.scene.empty() ? "Splash" : options.scene,
                                    options.seed ? std::to_string(*options.seed) : "");
        start_.Set("autoplay", options.autoplay ? "1" : "0");
        // Recording and replaying both ask for the trace, so that their summary lines can be
        // compared.
        engine.GetSystem<RunTrace>();
        return true;
    }
    if (options.replay.empty()) return true;

    std::string error;
    std::optional<rt::Recording> rec = rt::Recording::Load(options.replay, error);
    if (!rec) {
        rt::Log::Error("Cannot replay: " + error);
        return false;
    }
    // A recording without frames would give a frame limit of 0.
    if (rec->frames.empty()) {
        rt::Log::Error("Cannot replay " + options.replay + ": it holds no frames");
        return false;
    }
    // The session owns this store, so it lives on after Prepare returns.
    replayStore_ = RunReplay::Begin(engine, *rec);
    // With --autoplay given, SetUpGame adds the pilot itself; adding one here too would make two.
    if (rec->Get("autoplay") == "1" && !options.autoplay) AddAutopilot();
    engine.GetSystem<RunTrace>();
    rt::Log::Info("Replaying " + options.replay + ": " + std::to_string(rec->frames.size()) + " frames of " +
                  rec->Get("scene"));
    // Comes last, since the move empties `rec`, which the steps above still read.
    player_ = std::make_unique<rt::InputPlayer>(std::move(*rec));
    return true;
}

std::string RunSession::StartScene(const Options& options) const {
    if (player_) return player_->recording().Get("scene", "Splash");
    return options.scene.empty() ? "Splash" : options.scene;
}

std::int64_t RunSession::FrameLimit(std::int64_t limit) const {
    // A replay ignores --frames: 500 recorded frames give 500, whatever `limit` is.
    return player_ ? static_cast<std::int64_t>(player_->recording().frames.size()) : limit;
}

void RunSession::Begin(rt::Engine&) {
    if (recorder_) recorder_->Start(start_);
}

bool RunSession::NextFrame(rt::Engine& engine, std::int64_t measured, std::int64_t& nanos, bool headless) {
    if (!player_) {
        nanos = measured;
        return true;
    }
    if (player_->done()) return false;
    const rt::Recording::Frame& f = player_->Feed();
    if (f.screenWidth > 0 && f.screenHeight > 0) {
        if (headless) rt::Screen::SetSize(f.screenWidth, f.screenHeight);
        else rt::DisplayMode::RequestWindowSize(f.screenWidth, f.screenHeight);
    }
    // A quit recorded ahead of the frame is asked for before it runs. The result is still true, so
    // the caller runs this frame and its loop ends afterwards.
    if (f.quitFirst && !engine.quitRequested()) engine.Quit();
    nanos = f.nanos;
    return true;
}

bool RunSession::End(rt::Engine& engine, bool framesRanOut, bool quitRequested) {
    // Only "ok" is replaced; an outcome set earlier, such as "error", stays.
    if (rt::RunReport::outcome() == "ok") {
        const bool recordedQuit = player_ && player_->recording().Get("end") == "quit";
        // A run with --frames 100 that quits during frame 100 records "frames". Its replay sees
        // the same quit, and only the recorded end keeps it from reporting "quit".
        const std::string word = player_ ? (quitRequested && recordedQuit ? "quit" : "frames")
                                         : (framesRanOut ? "frames" : "quit");
        rt::RunReport::SetOutcome(word);
    }
    if (RunTrace* trace = engine.FindSystem<RunTrace>()) {
        char buf[24];
        std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(trace->value()));
        rt::RunReport::Set("trace", buf);
    }
    if (!recorder_) return true;
    recorder_->Stop();
    recorder_->recording().Set("end", rt::RunReport::outcome());
    std::string error;
    if (!recorder_->recording().Save(recordPath_, error)) {
        rt::Log::Error("Recording not saved: " + error);
        return false;
    }
    rt::Log::Info("Recorded " + std::to_string(recorder_->frameCount()) + " frames to " + recordPath_);
    return true;
}
