// Timer clocks and the strict expiry comparison.
#include "core/Timer.h"

#include "runtime/scene/Engine.h"
#include "runtime/time/Time.h"

#include <gtest/gtest.h>

namespace {

// Moves the engine clock by whole frames of 1/60 s and polls checkTimer to find when a Timer
// counts as expired. Each test gets its own engine, and with it its own run of frames.
class TimerTest : public ::testing::Test {
protected:
    rt::Engine engine;
};

TEST_F(TimerTest, UnarmedTimerCountsFromZero) {
    Timer t(Timer::TimerType::Scalable, 0.05f);
    EXPECT_EQ(t.timeActivated, 0.f);
    EXPECT_FALSE(t.checkTimer());
    // Three frames would land on the 0.05 s delay itself; the fourth is clearly past it.
    engine.StepFrames(4);  // 0.0667 s
    EXPECT_TRUE(t.checkTimer());
}

TEST_F(TimerTest, ExpiresOnlyStrictlyAfterTheDelay) {
    engine.StepFrames(3);
    Timer t(Timer::TimerType::Scalable, 0.f);
    t.activateTimer();
    EXPECT_FALSE(t.checkTimer()) << "equal readings are not expired";
    engine.Step();
    EXPECT_TRUE(t.checkTimer());
    EXPECT_TRUE(t.checkTimer()) << "testing does not re-arm";
    t.activateTimer();
    EXPECT_FALSE(t.checkTimer());
}

TEST_F(TimerTest, DelayChangeAppliesToAnArmedTimer) {
    Timer t(Timer::TimerType::Scalable, 10.f);
    t.activateTimer();
    engine.StepFrames(2);
    EXPECT_FALSE(t.checkTimer());
    // About 0.033 s have passed, so the shorter delay counts at the next check without re-arming.
    t.delayTime = 0.01f;
    EXPECT_TRUE(t.checkTimer());
}

TEST_F(TimerTest, ScalableStandsStillInPauseUnscalableRuns) {
    Timer game(Timer::TimerType::Scalable, 0.5f), real(Timer::TimerType::Unscalable, 0.5f);
    game.activateTimer();
    real.activateTimer();
    rt::Time::SetTimeScale(0.f);
    engine.StepFrames(60);
    EXPECT_FALSE(game.checkTimer());
    EXPECT_TRUE(real.checkTimer());
}

TEST_F(TimerTest, TypeOutsideTheEnumerationIsInert) {
    // Moves the clock off zero first, so a timeActivated of 0 can only mean that activateTimer
    // stored nothing.
    engine.StepFrames(60);
    Timer t(static_cast<Timer::TimerType>(7), 0.f);
    t.activateTimer();
    EXPECT_EQ(t.timeActivated, 0.f) << "never armed";
    engine.StepFrames(60);
    EXPECT_FALSE(t.checkTimer()) << "never expires";
}

}  // namespace
