// Frame pacing on a simulated clock: steady work is paced to the target, a stall does not cause
// a burst of unpaced frames afterwards.
#include "runtime/platform/FrameLimiter.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int64_t kMs = 1'000'000;

// Runs `frames` frames of `work` nanoseconds each and returns the clock at the end.
std::int64_t RunFrames(rt::FrameLimiter& limiter, std::int64_t& clock, int frames, std::int64_t work, int fps) {
    for (int i = 0; i < frames; ++i) {
        clock += work;
        clock += limiter.WaitNanos(clock, fps);
    }
    return clock;
}

TEST(FrameLimiter, PacesQuickFramesToTheTarget) {
    rt::FrameLimiter limiter;
    std::int64_t clock = 5 * kMs;
    RunFrames(limiter, clock, 1, 3 * kMs, 60);  // the schedule starts at the end of the first frame
    const std::int64_t start = clock;
    RunFrames(limiter, clock, 60, 3 * kMs, 60);
    EXPECT_NEAR(static_cast<double>(clock - start), 1e9, 1e6);
    RunFrames(limiter, clock, 30, 3 * kMs, 30);
    EXPECT_NEAR(static_cast<double>(clock - start), 2e9, 2e6);
}

TEST(FrameLimiter, SlowFramesAreNotDelayedAndAStallStartsAFreshSchedule) {
    rt::FrameLimiter limiter;
    std::int64_t clock = 0;
    RunFrames(limiter, clock, 10, 2 * kMs, 60);
    // Frames slower than the period get no wait at all.
    clock += 40 * kMs;
    EXPECT_EQ(limiter.WaitNanos(clock, 60), 0);
    // After a stall of a second the next frames are paced again, not rushed to catch up.
    clock += 1000 * kMs;
    EXPECT_EQ(limiter.WaitNanos(clock, 60), 0);
    clock += 2 * kMs;
    EXPECT_NEAR(static_cast<double>(limiter.WaitNanos(clock, 60)), 16.667e6 - 2e6, 1e3);
}

}  // namespace
