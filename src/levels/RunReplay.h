// What a kept run starts from, on both sides: the recording's header and saved state as a run
// begins, and bringing a process back to that start before the recording plays (the platform, the
// random seed, the screen, the clocks and a copy of the saved state).
#pragma once

#include "runtime/input/InputRecording.h"
#include "runtime/prefs/PrefStore.h"

#include <memory>
#include <string>

namespace rt {
class Engine;
}

class RunReplay {
public:
    // A recording's start for a run of `scene` seeded with `seed` (empty: the game's own seeding),
    // as things stand now: platform, screen, clocks, whether the autopilot plays, the saved state.
    static rt::Recording StartOf(const std::string& scene, const std::string& seed);
    // Brings the process and `engine` to the start of `recording`, and installs a copy of the saved
    // state it began with, which the caller keeps for as long as the replay runs. Call before its
    // scene is loaded.
    static std::unique_ptr<rt::PrefStore> Begin(rt::Engine& engine, const rt::Recording& recording);
};
