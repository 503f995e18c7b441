// Uniform random numbers over a seeded 64-bit generator.
#include "runtime/random/Random.h"

#include <random>
#include <locale>
#include <sstream>

namespace rt {
namespace {
// Both Range overloads draw from one shared generator, so each draw shifts what later ones return;
// Seed, Reset and LoadState replace its state.
constexpr std::uint64_t kDefaultSeed = 0x51ED2026u;
std::mt19937_64& Engine() {
    static std::mt19937_64 engine(kDefaultSeed);
    return engine;
}
}  // namespace

float Random::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    // 24 bits give every float step of [0, 1] including both ends.
    const auto bits = static_cast<float>(Engine()() >> 40);
    // The top 24 bits run from 0 to 16777215, all exact as floats, so the quotient reaches 1
    // itself.
    return min + (max - min) * (bits / static_cast<float>((1u << 24) - 1));
}

int Random::Range(int min, int max) {
    // Returns before drawing, so an empty range leaves the sequence where it was.
    if (max <= min) return min;
    std::uniform_int_distribution<int> dist(min, max - 1);
    return dist(Engine());
}

float Random::value() { return Range(0.f, 1.f); }
void Random::Seed(std::uint64_t seed) { Engine().seed(seed); }
void Random::Reset() { Engine().seed(kDefaultSeed); }

std::string Random::SaveState() {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << Engine();
    return out.str();
}

bool Random::LoadState(std::string_view state) {
    std::istringstream in{std::string(state)};
    in.imbue(std::locale::classic());
    // Read into a local engine, so a bad text leaves the shared one untouched.
    std::mt19937_64 e;
    in >> e;
    if (in.fail()) return false;
    // Nothing may follow a state.
    std::string rest;
    if (in >> rest) return false;
    Engine() = e;
    return true;
}

}  // namespace rt
