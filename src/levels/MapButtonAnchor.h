// Holds an interface element over a point of the 3D world (a level's tower on the map), so that
// it moves with the map as it scrolls. The element's anchors and pivot sit at its canvas's lower
// left, with its offset from the projected point in canvas units.
#pragma once

#include "runtime/scene/Component.h"

#include <glm/vec2.hpp>

class MapButtonAnchor : public rt::Component {
public:
    rt::Ref<rt::GameObject> m_Target;
    glm::vec2 m_Offset{0.f};

    void Start() override { Place(); }
    void LateUpdate() override { Place(); }

    void Place();
};
