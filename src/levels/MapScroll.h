// Scrolls the level map sideways: dragged by the mouse or a finger (starting off the buttons, so
// that a drag never ends in a click), turned by the wheel, or held with the arrow keys. The map's
// x stays within [minX, maxX].
#pragma once

#include "runtime/scene/Component.h"

#include <glm/vec2.hpp>

class MapScroll : public rt::Component {
public:
    float minX = 0.f;
    float maxX = 0.f;
    float wheelStep = 6.f;  // units per notch
    float keySpeed = 40.f;  // units per second

    void Update() override;

    // Moves the map by `dx` units, held within the bounds.
    void ScrollBy(float dx);

private:
    // The world distance along x that a pointer's move of `from` to `to` covers at the map's depth.
    float DragDistance(glm::vec2 from, glm::vec2 to) const;

    bool dragging_ = false;
    glm::vec2 last_{0.f};
};
