// A scene's physics settings (the world's gravity), applied when the scene starts.
#pragma once

#include "runtime/scene/Component.h"

#include <glm/vec3.hpp>

namespace rt {

class PhysicsSettings : public Component {
public:
    glm::vec3 gravity{0.f, -9.81f, 0.f};

    void Awake() override;
    // The setting belongs to the scene: leaving it restores the default for the next one.
    void OnDestroy() override;
};

}  // namespace rt
