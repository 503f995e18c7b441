// The main camera climbs with the best height, never comes down, and leans toward the steering.
#pragma once

#include "runtime/scene/Component.h"

#include <glm/vec3.hpp>

class CameraScript : public rt::Component {
public:
    float horizontalMotionPercentage = 0.0009f;
    float horizontalMotionSpeed = 10.f;
    float verticalOffset = 0.f;
    float horizontalOffset = 0.f;
    bool lockVerticalMotion = false;
    float horizontalCentralPosition = 0.f;
    glm::vec3 nextPositionVertical{0.f};
    glm::vec3 nextPositionHorizontal{0.f};

    void Start() override;
    void LateUpdate() override;
    void LockVerticalMotion() { lockVerticalMotion = true; }
};
