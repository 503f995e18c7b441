// The best run's ghost.
#include "levels/GhostRunner.h"

#include "climb/PlayerEntity.h"
#include "core/GameSettings.h"
#include "core/Mediator.h"
#include "runtime/scene/TypeRegistry.h"

#include <cmath>

namespace {
// Start loads the best run of the current mode once, and Update then asks HeightAt for its height
// at the run's elapsed time and moves the figure there. A nullopt from HeightAt hides the figure.
const bool registered = rt::RegisterComponent<GhostRunner>("GhostRunner")
                            .Field("figure", &GhostRunner::figure)
                            .Field("offset", &GhostRunner::offset)
                            .Done();
}

void GhostRunner::Start() {
    const RunRecorder* run = RunRecorder::Current();
    if (run && GameSettings::On("ghost")) {
        ghost_ = RunRecorder::LoadGhost(run->mode());
        // A ghost of another date or without samples is dropped, so racing() means there are
        // heights to follow.
        if (ghost_ && (ghost_->date != run->date() || ghost_->heights.empty())) ghost_.reset();
    }
    if (figure) figure->SetActive(false);
}

// Interpolates between samples: with interval 0.5 and heights 0, 2, 6, 0.75 s gives at = 1.5, so 2
// + (6 - 2) * 0.5 = 4. The last height holds for one more interval, from 1.0 s until 1.5 s.
std::optional<float> GhostRunner::HeightAt(float seconds) const {
    if (!ghost_ || seconds < 0.f) return std::nullopt;
    const float at = seconds / ghost_->interval;
    const auto i = static_cast<size_t>(at);
    const auto& h = ghost_->heights;
    if (i + 1 >= h.size()) return i < h.size() ? std::optional<float>(h[i]) : std::nullopt;
    const float t = at - static_cast<float>(i);
    return h[i] + (h[i + 1] - h[i]) * t;
}

void GhostRunner::Update() {
    rt::GameObject* f = figure.get();
    const RunRecorder* run = RunRecorder::Current();
    const Mediator* m = Mediator::Instance();
    const PlayerEntity* p = m ? m->Player.get() : nullptr;
    const std::optional<float> y = run && p && GameSettings::On("ghost") ? HeightAt(run->elapsed()) : std::nullopt;
    if (!f) return;
    if (!y) {
        if (f->activeSelf()) f->SetActive(false);
        return;
    }
    if (!f->activeSelf()) f->SetActive(true);
    // p is not null here, since y has a value only when the avatar exists.
    const glm::vec3 at = p->transform().position();
    f->transform().SetPosition({at.x + offset.x, *y + offset.y, at.z + offset.z});
}
