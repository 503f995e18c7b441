// A translucent ghost of the mode's best run that climbs beside the avatar: at each moment of the
// run it stands at the height the best run's avatar had at that moment, so the player sees at a
// glance whether this run is ahead. It vanishes where the best run ended. Shown while the player
// has the ghost on and a best run of this mode (of today, in the daily tower) is kept.
#pragma once

#include "levels/RunRecorder.h"
#include "runtime/scene/Component.h"

#include <optional>

class GhostRunner : public rt::Component {
public:
    // The ghost's figure (a child), placed beside the avatar.
    rt::Ref<rt::GameObject> figure;
    glm::vec3 offset{2.4f, 0.f, 0.3f};

    void Start() override;
    void Update() override;

    bool racing() const { return ghost_.has_value(); }
    // The best run's height at `seconds` into the run; nullopt past its end.
    std::optional<float> HeightAt(float seconds) const;

private:
    std::optional<RunRecorder::Ghost> ghost_;
};
