// Game clock, real clock, time scale and physics step length, read by components.
//
// Clocks count integer nanoseconds so that waits at exact frame boundaries resolve the same way
// every run (six 60 Hz frames reach 0.1 s; a double accumulator would need a seventh).
#pragma once

#include <cstdint>

namespace rt {

class Time {
public:
    // Seconds of scaled game time since start, as of the current frame.
    static float time();
    // Scaled seconds of the current frame (0 while the time scale is 0).
    static float deltaTime();
    // Real seconds of the current frame, after clamping.
    static float unscaledDeltaTime();
    // Real seconds since the application started, read at the start of the current frame.
    static float realtimeSinceStartup();
    // Length of a physics step in game seconds.
    static float fixedDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static std::int64_t frameCount();

    // Exact clocks for the runtime's own schedulers.
    static std::int64_t GameNanos();
    static std::int64_t RealNanos();
    // Scaled nanoseconds of the current frame.
    static std::int64_t GameDeltaNanos();

    // The engine's side: advance by one frame of `realNanos` real nanoseconds.
    static void Advance(std::int64_t realNanos);
    static void Reset();
    // Sets the clocks to where a recorded run started, so that a replay meets the same timings.
    static void Restore(std::int64_t gameNanos, std::int64_t realNanos, std::int64_t frames);
    // While set, deltaTime() is the physics step length (inside FixedUpdate).
    static void SetInFixedStep(bool inStep);

    static constexpr std::int64_t kFixedStepNanos = 20'000'000;  // 0.02 s
    static constexpr std::int64_t kMaxFrameNanos = 100'000'000;  // a stall counts as 0.1 s
};

}  // namespace rt
