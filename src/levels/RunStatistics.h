// Counts a run into the player's statistics: the run itself, the time climbed (pauses left out),
// what ended it, and the height it reached against the best of its mode (the scene's name, and the
// day's best in the daily tower). Jumps, coins and potions are counted where they happen.
#pragma once

#include "runtime/scene/Component.h"

#include <string>

class RunStatistics : public rt::Component {
public:
    // Seconds of real time between writes of the statistics to the saved state.
    float flushSeconds = 5.f;

    void Start() override;
    void Update() override;
    void OnDestroy() override { EndRun(); }
    void OnApplicationQuit() override { EndRun(); }

    // The day's best in the daily tower is kept under the mode and the date.
    static std::string DailyMode(const std::string& mode, const std::string& date) { return mode + "." + date; }

private:
    void OfferHeight();
    void EndRun();

    std::string mode_;
    std::string date_;
    float startHeight_ = 0.f;
    float sinceFlush_ = 0.f;
    bool started_ = false;
    bool deathCounted_ = false;
    bool ended_ = false;
};
