// Uniform random numbers with a seed, shared by the whole game. Each engine starts the sequence
// afresh from the default seed as it is made; seed it after making the engine.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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
    // The generator's whole state as text, and setting it back (false, unchanged, for text that is
    // not such a state): where a recorded run's random numbers began.
    static std::string SaveState();
    static bool LoadState(std::string_view state);
    // Back to the default seed (a new engine does this).
    static void Reset();
};

}  // namespace rt
