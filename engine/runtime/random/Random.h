// Uniform random numbers with a seed, shared by the whole game. Each engine starts the sequence
// afresh from the default seed as it is made; seed it after making the engine.
#pragma once

#include <cstdint>

namespace rt {

class Random {
public:
    // A float uniformly in [min, max] (both ends included).
    static float Range(float min, float max);
    // An integer uniformly in [min, max); min when max <= min.
    static int Range(int min, int max);
    // A float uniformly in [0, 1].
    static float value();
    static void Seed(std::uint64_t seed);
    // Back to the default seed (a new engine does this).
    static void Reset();
};

}  // namespace rt
