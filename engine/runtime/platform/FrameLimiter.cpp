// Frame pacing by deadlines.
#include "runtime/platform/FrameLimiter.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace rt {

std::int64_t FrameLimiter::WaitNanos(std::int64_t nowNanos, int fps) {
    const std::int64_t period = 1'000'000'000 / std::max(fps, 1);
    if (next_ < 0) next_ = nowNanos;
    next_ += period;
    // More than a period behind: start a new schedule from now rather than racing to catch up.
    if (nowNanos - next_ > period) next_ = nowNanos;
    return std::max<std::int64_t>(0, next_ - nowNanos);
}

void FrameLimiter::Wait(int fps) {
    using Clock = std::chrono::steady_clock;
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
    const std::int64_t wait = WaitNanos(now, fps);
    if (wait > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(wait));
}

}  // namespace rt
