// The windowed runner. Until the game has a window of its own, it runs headless and says so.
#include "Game.h"

#include "runtime/log/Log.h"

int RunWindowed(rt::Engine& engine, const Options& options) {
    rt::Log::Info("No window yet: running headless");
    return RunHeadless(engine, options);
}
