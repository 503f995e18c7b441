// World-wide physics settings that components and the physics system read, held for the engine's
// run.
#pragma once

#include <glm/vec3.hpp>

namespace rt {

class Physics {
public:
    static constexpr glm::vec3 kDefaultGravity{0.f, -9.81f, 0.f};

    // Acceleration of every body that uses gravity, in units per second squared.
    static glm::vec3 gravity();
    // Takes effect at the next physics step.
    static void SetGravity(glm::vec3 gravity);
};

}  // namespace rt
