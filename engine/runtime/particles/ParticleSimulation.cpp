// The per-frame step of all particle systems.
#include "runtime/particles/ParticleSimulation.h"

#include "runtime/particles/ParticleSystem.h"

namespace rt {

// Steps every registered system, then pushes the billboards of those on active objects, using a
// list where each system remembers its own slot in systemIndex (-1 when absent).
void ParticleSimulation::AfterSequences(float dt) {
    for (ParticleSystem* p : systems_) p->Simulate(dt);
}

void ParticleSimulation::AfterLateUpdate() {
    for (const ParticleSystem* p : systems_)
        if (p->gameObject().activeInHierarchy()) p->PushBillboards();
}

void ParticleSimulation::Add(ParticleSystem& p) {
    if (p.systemIndex >= 0) return;
    p.systemIndex = static_cast<int>(systems_.size());
    systems_.push_back(&p);
}

void ParticleSimulation::Remove(ParticleSystem& p) {
    if (p.systemIndex < 0) return;
    const auto i = static_cast<size_t>(p.systemIndex);
    // Fills the gap with the last system, so order is not kept; -1 is written last because `p` may
    // itself be that last one.
    systems_[i] = systems_.back();
    systems_[i]->systemIndex = static_cast<int>(i);
    systems_.pop_back();
    p.systemIndex = -1;
}

}  // namespace rt
