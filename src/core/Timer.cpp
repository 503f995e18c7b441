// Timer over the game clock or the real-time clock.
#include "core/Timer.h"

#include "runtime/scene/TypeRegistry.h"
#include "runtime/time/Time.h"

namespace {
// Stores an arming time and compares it with one of two clocks. Both activateTimer and checkTimer
// read through ReadClock, so they use the same clock as long as type is unchanged between them.
const bool registered = rt::RegisterEnum<Timer::TimerType>("TimerType", {{"Scalable", 0}, {"Unscalable", 1}}) &&
                        rt::RegisterStruct<Timer>("Timer")
                            .Field("timeActivated", &Timer::timeActivated)
                            .Field("delayTime", &Timer::delayTime)
                            .Field("type", &Timer::type)
                            .Done();
}  // namespace

bool Timer::ReadClock(float& now) const {
    switch (type) {
        case TimerType::Scalable: now = rt::Time::time(); return true;
        case TimerType::Unscalable: now = rt::Time::realtimeSinceStartup(); return true;
    }
    return false;
}

void Timer::activateTimer() {
    float now = 0.f;
    if (ReadClock(now)) timeActivated = now;
}

bool Timer::checkTimer() const {
    float now = 0.f;
    if (!ReadClock(now)) return false;
    // Armed at 10 with a delay of 0.5, it is false at 10.5 and true at 10.75.
    return now > timeActivated + delayTime;
}
