// Bolt seeds.
#include "abilities/LightningBolt.h"

#include "core/GameSettings.h"
#include "runtime/random/Random.h"
#include "runtime/render/Renderer.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/time/Time.h"

#include <algorithm>

namespace {
const bool registered = rt::RegisterComponent<LightningBolt>("LightningBolt")
                            .Field("flickerInterval", &LightningBolt::flickerInterval)
                            .Done();

constexpr const char* kSeed = "_StartSeed";
// With reduced flashing a bolt changes its shape four times a second at most, as other blinks do.
constexpr float kCalmInterval = 0.25f;
}  // namespace

void LightningBolt::Start() {
    renderer_ = GetComponent<rt::Renderer>();
    const float seed = rt::Random::value() * 1000.f;
    state_ = static_cast<std::uint32_t>(seed * 4096.f) | 1u;
    // The renderer's own copy of the material, so that every bolt keeps its own seed.
    if (renderer_) renderer_->material().SetFloat(kSeed, seed);
}

void LightningBolt::Update() {
    if (!renderer_ || !renderer_->enabled()) return;
    sinceSeed_ += rt::Time::deltaTime();
    const float interval = GameSettings::On("reduced_flashing") ? std::max(flickerInterval, kCalmInterval) : flickerInterval;
    if (sinceSeed_ < interval) return;
    sinceSeed_ = 0.f;
    renderer_->material().SetFloat(kSeed, NextSeed());
}

float LightningBolt::NextSeed() {
    // xorshift32: a new zigzag each time, from numbers of its own.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ % 1000000u) / 1000.f;
}
