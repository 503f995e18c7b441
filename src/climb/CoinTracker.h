// The coins gathered in the current run, and their read-out on an end screen.
#pragma once

#include "runtime/scene/Component.h"

class CoinTracker : public rt::Component {
public:
    static inline float NumCoins = 0.f;
};
