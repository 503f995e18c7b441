// The run's trace.
#include "RunTrace.h"

#include "climb/ControllerManager.h"
#include "climb/PlayerEntity.h"
#include "climb/PlayerHeightReader.h"
#include "core/Mediator.h"

// Folds the raw bytes of each value into one running 64-bit hash after a frame's late updates. The
// hash carries over from frame to frame, so the order of the Mix calls is part of the result.
void RunTrace::Mix(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash_ ^= bytes[i];
        hash_ *= 0x100000001b3ull;
    }
}

void RunTrace::AfterLateUpdate() {
    const Mediator* m = Mediator::Instance();
    const PlayerEntity* p = m ? m->Player.get() : nullptr;
    // Frames without an avatar leave the hash unchanged.
    if (!p) return;
    const glm::vec3 at = p->transform().position();
    Mix(&at, sizeof at);
    if (const ControllerManager* tower = m->Tower.get()) {
        const glm::quat turn = tower->transform().rotation();
        Mix(&turn, sizeof turn);
    }
    const float best = PlayerHeightReader::PlayerMaxHeight();
    Mix(&best, sizeof best);
}
