// A countdown that a component arms and then polls; the game's waits that are not sequences.
#pragma once

#include <cstdint>

class Timer {
public:
    enum class TimerType : std::int32_t { Scalable = 0, Unscalable = 1 };

    float timeActivated = 0.f;
    float delayTime = 0.5f;
    TimerType type = TimerType::Scalable;

    Timer() = default;
    Timer(TimerType type, float delayTime) : delayTime(delayTime), type(type) {}

    // Arms the timer at the current reading of its clock.
    void activateTimer();
    // True once the clock reads strictly more than timeActivated + delayTime; never re-arms.
    bool checkTimer() const;

private:
    // The reading of the clock `type` selects, or nothing for a type outside the enumeration.
    bool ReadClock(float& now) const;
};
