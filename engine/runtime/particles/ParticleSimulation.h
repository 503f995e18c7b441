// Runs every enabled particle system: simulated after the timed sequences, and handed to the
// renderer as camera-facing quads after LateUpdate (once every object has moved).
#pragma once

#include "runtime/scene/Engine.h"

#include <vector>

namespace rt {

class ParticleSystem;

class ParticleSimulation : public System {
public:
    void AfterSequences(float dt) override;
    void AfterLateUpdate() override;
    static constexpr SystemPlace kPlace = SystemPlace::Particles;

    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);
    int count() const { return static_cast<int>(systems_.size()); }

private:
    std::vector<ParticleSystem*> systems_;
};

}  // namespace rt
