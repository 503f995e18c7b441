// Setting the game up around an engine, and the two ways of running it.
#pragma once

#include "Options.h"
#include "RunSession.h"

#include <cstdint>

namespace rt {
class Engine;
}

// Exit statuses beside 0 and the command line's 2.
constexpr int kExitFailed = 1;   // the scene, a screenshot or a recording failed
constexpr int kExitUnsaved = 3;  // progress could not be saved

// Installs the game's services (saved state, scenes, systems) for this run. False when the game
// cannot start (a requested screenshot or recording that cannot be written, say); the reason is
// printed or logged.
bool SetUpGame(rt::Engine& engine, const Options& options);
// Once a frame, after the engine's: a save the disk refused is tried again when due.
void KeepSaving();
// Ends a run that reached its first scene: quits the engine, finishes the recording, makes saved
// progress durable and prints the summary line (saved=no when it could not). Returns `code`, or
// the status of what could not be written.
int EndRun(rt::Engine& engine, const Options& options, std::int64_t frames, bool framesRanOut, int code);
// The scene the run starts in.
std::string StartScene(const Options& options);
// The run's recording or replay (--record, --replay).
RunSession& Session();
// Fixed 60 Hz frames without a window; returns the process exit code.
int RunHeadless(rt::Engine& engine, const Options& options);
// A window on the screen; returns the process exit code.
int RunWindowed(rt::Engine& engine, const Options& options);
