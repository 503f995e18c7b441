// The coins gathered in the current run, and their read-out on an end screen's text label.
#pragma once

#include "runtime/scene/Component.h"

class CoinTracker : public rt::Component {
public:
    static inline float NumCoins = 0.f;

    // Shows the run's coins on the label of this object; "0" on the fail screen ("LevelFailed").
    void OnEnable() override;
    void OnDestroy() override;
};
