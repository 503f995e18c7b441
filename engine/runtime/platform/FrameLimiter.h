// Paces frames to a target rate where vsync does not (software renderers, fast screens): each
// frame gets a deadline one period after the previous one; a late frame never causes a burst.
#pragma once

#include <cstdint>

namespace rt {

class FrameLimiter {
public:
    // Nanoseconds to wait at `nowNanos` (end of a frame) before starting the next one at `fps`.
    std::int64_t WaitNanos(std::int64_t nowNanos, int fps);
    // Waits as WaitNanos says, on the real clock.
    void Wait(int fps);
    // Forget the schedule (after a pause, say).
    void Restart() { next_ = -1; }

private:
    std::int64_t next_ = -1;
};

}  // namespace rt
