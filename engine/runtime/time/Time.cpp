// Game clock, real clock, time scale and physics step length.
#include "runtime/time/Time.h"

#include <algorithm>
#include <cmath>

namespace rt {
namespace {

// Keeps one shared set of clocks in integer nanoseconds, converted to float seconds only when
// read. Advance moves them once per frame, so readers see steady values between calls. With the
// fixed-step flag set, deltaTime gives the step length while GameDeltaNanos still gives the
// frame's.
struct Clocks {
    std::int64_t game = 0;
    std::int64_t real = 0;
    std::int64_t delta = 0;
    std::int64_t unscaledDelta = 0;
    std::int64_t frames = 0;
    float scale = 1.f;
    bool inFixedStep = false;
};

Clocks g_clock;

float Seconds(std::int64_t nanos) { return static_cast<float>(static_cast<double>(nanos) * 1e-9); }

}  // namespace

float Time::time() { return Seconds(g_clock.game); }
float Time::deltaTime() { return g_clock.inFixedStep ? fixedDeltaTime() : Seconds(g_clock.delta); }
void Time::SetInFixedStep(bool inStep) { g_clock.inFixedStep = inStep; }
float Time::unscaledDeltaTime() { return Seconds(g_clock.unscaledDelta); }
float Time::realtimeSinceStartup() { return Seconds(g_clock.real); }
float Time::fixedDeltaTime() { return Seconds(kFixedStepNanos); }
float Time::timeScale() { return g_clock.scale; }
// With 0 as the first argument, a NaN scale also comes out as 0.
void Time::SetTimeScale(float scale) { g_clock.scale = std::max(0.f, scale); }
std::int64_t Time::frameCount() { return g_clock.frames; }
std::int64_t Time::GameNanos() { return g_clock.game; }
std::int64_t Time::RealNanos() { return g_clock.real; }
std::int64_t Time::GameDeltaNanos() { return g_clock.delta; }

void Time::Advance(std::int64_t realNanos) {
    // The clamp comes before both clocks, so a 250 ms stall adds only 100 ms to real time too.
    realNanos = std::clamp<std::int64_t>(realNanos, 0, kMaxFrameNanos);
    g_clock.unscaledDelta = realNanos;
    g_clock.real += realNanos;
    // Scale 1 skips the floating-point round trip; at 0.5, 16,666,667 ns rounds to 8,333,334.
    g_clock.delta = g_clock.scale == 1.f
                        ? realNanos
                        : static_cast<std::int64_t>(std::llround(static_cast<double>(realNanos) * g_clock.scale));
    g_clock.game += g_clock.delta;
    ++g_clock.frames;
}

void Time::Reset() { g_clock = Clocks{}; }

// Leaves the deltas, the scale and the fixed-step flag as they were.
void Time::Restore(std::int64_t gameNanos, std::int64_t realNanos, std::int64_t frames) {
    g_clock.game = std::max<std::int64_t>(gameNanos, 0);
    g_clock.real = std::max<std::int64_t>(realNanos, 0);
    g_clock.frames = std::max<std::int64_t>(frames, 0);
}

}  // namespace rt
