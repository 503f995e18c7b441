// A run kept or played back for --record and --replay: the recorder or the player around the
// engine, the replay's own copy of the saved state (a replay never touches the player's), and the
// run's trace, a hash over the avatar's path frame by frame that joins the summary line, so that a
// replayed line equals the recorded one only when the run went exactly the same way.
#pragma once

#include "Options.h"

#include "runtime/input/InputRecording.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rt {
class Engine;
class PrefStore;
}

class RunSession {
public:
    // Reads the recording for --replay, or readies the recorder for --record; false (logged) when
    // the recording cannot be read. Call once the player's saved state is installed.
    bool Prepare(rt::Engine& engine, const Options& options);
    // The scene a replay starts in (the recorded one), else the options'.
    std::string StartScene(const Options& options) const;
    // Most frames to run: a replay's length, else `limit`.
    std::int64_t FrameLimit(std::int64_t limit) const;
    // Before the first frame (recording starts here).
    void Begin(rt::Engine& engine);
    // The next frame's real nanoseconds: the recorded ones (with the frame's input fed, and its
    // screen size and quit applied), else `measured`. False when a replay has run out.
    bool NextFrame(rt::Engine& engine, std::int64_t measured, std::int64_t& nanos, bool headless);
    // After the last frame: the outcome word (frames that ran out, or a quit asked for before the
    // run ended) and the trace into the summary line, the recording saved. False when the
    // recording could not be written.
    bool End(rt::Engine& engine, bool framesRanOut, bool quitRequested);

    bool replaying() const { return static_cast<bool>(player_); }
    bool recording() const { return static_cast<bool>(recorder_); }

private:
    std::unique_ptr<rt::InputRecorder> recorder_;
    std::unique_ptr<rt::InputPlayer> player_;
    std::unique_ptr<rt::PrefStore> replayStore_;
    rt::Recording start_;
    std::string recordPath_;
};
