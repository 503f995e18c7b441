// Setting the game up around an engine, and the two ways of running it.
#pragma once

#include "Options.h"
#include "RunSession.h"

namespace rt {
class Engine;
}

// Installs the game's services (saved state, scenes, systems) for this run. False when the game
// cannot start; the reason is logged.
bool SetUpGame(rt::Engine& engine, const Options& options);
// The scene the run starts in.
std::string StartScene(const Options& options);
// The run's recording or replay (--record, --replay).
RunSession& Session();
// Fixed 60 Hz frames without a window; returns the process exit code.
int RunHeadless(rt::Engine& engine, const Options& options);
// A window on the screen; returns the process exit code.
int RunWindowed(rt::Engine& engine, const Options& options);
