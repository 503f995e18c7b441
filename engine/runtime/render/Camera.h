// A perspective camera. The world is left-handed (x right, y up, z forward); the camera looks
// along its +z. Projection queries use the screen size (Screen::width/height).
#pragma once

#include "runtime/scene/Component.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace rt {

struct Ray {
    glm::vec3 origin{0.f};
    glm::vec3 direction{0.f, 0.f, 1.f};  // unit length
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;

    // The enabled camera tagged "MainCamera", else the first enabled one; nullptr when none.
    static Camera* main();

    void OnEnable() override;
    void OnDisable() override;

    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    // World to the camera's eye space of the GL pipeline (z flipped: the camera looks along -z).
    glm::mat4 viewMatrix() const;
    // GL clip space (depth -1..1).
    glm::mat4 projectionMatrix() const;

    // x, y in 0..1 from the lower left of the view; z = depth in world units along the camera's
    // forward. z <= 0 means the point is not in front of the camera (x and y are then mirrored
    // and meaningless); check z before using x and y.
    glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
    // As above with x, y in pixels from the lower left of the screen.
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    // The world point at depth z in front of the camera, seen at viewport (x, y) or screen pixels.
    glm::vec3 ViewportToWorldPoint(glm::vec3 viewport) const;
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    // From the camera's position through a screen pixel.
    Ray ScreenPointToRay(glm::vec2 screen) const;

};

}  // namespace rt
