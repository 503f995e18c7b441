// Camera matrices and projection queries.
#include "runtime/render/Camera.h"

#include "runtime/platform/Screen.h"
#include "runtime/render/RenderSystem.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/Transform.h"
#include "runtime/scene/TypeRegistry.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace rt {
namespace {
// Registers the camera's editable fields and converts points between world, viewport and screen.
// The way out goes through the view and projection matrices; the way back is worked out from the
// field of view and aspect alone, so the clip planes play no part in it. An enabled camera is
// listed with the RenderSystem, which also picks the main one.
const bool registered = RegisterComponent<Camera>("Camera")
                            .Field("fieldOfView", &Camera::fieldOfView)
                            .Field("nearClipPlane", &Camera::nearClipPlane)
                            .Field("farClipPlane", &Camera::farClipPlane)
                            .Done();

float TanHalfFov(float fovDegrees) { return std::tan(glm::radians(fovDegrees) * 0.5f); }
}  // namespace

Camera* Camera::main() {
    Engine* e = Engine::TryGet();
    auto* s = e ? e->FindSystem<RenderSystem>() : nullptr;
    return s ? s->mainCamera() : nullptr;
}

void Camera::OnEnable() { Engine::Get().GetSystem<RenderSystem>().Add(this); }

void Camera::OnDisable() {
    // OnEnable needs a running engine; here a missing engine or render system just means there is
    // nothing to leave.
    if (Engine* e = Engine::TryGet())
        if (auto* s = e->FindSystem<RenderSystem>()) s->Remove(this);
}

float Camera::aspect() const { return Screen::aspect(); }
int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

glm::mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // Position and rotation only: a scaled camera parent must not distort the view.
    const glm::mat4 world = glm::translate(glm::mat4(1.f), t.position()) * glm::mat4_cast(t.rotation());
    // The flip comes after the inverse: a point 5 units ahead has z = 5 in camera space and -5 in
    // eye space.
    return glm::scale(glm::mat4(1.f), glm::vec3(1.f, 1.f, -1.f)) * glm::inverse(world);
}

glm::mat4 Camera::projectionMatrix() const {
    // A near plane of 0 would break the projection's depth, and far must lie beyond near: near 0.3
    // forces far to at least 0.3003.
    const float n = std::max(nearClipPlane, 1e-4f);
    const float f = std::max(farClipPlane, n * 1.001f);
    return glm::perspective(glm::radians(fieldOfView), aspect(), n, f);
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
    const glm::vec4 eye = viewMatrix() * glm::vec4(world, 1.f);
    const glm::vec4 clip = projectionMatrix() * eye;
    const float depth = -eye.z;
    float w = clip.w;
    // On the camera plane the projection is unbounded: keep the numbers finite.
    if (std::abs(w) < 1e-6f) w = w < 0.f ? -1e-6f : 1e-6f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, depth};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

glm::vec3 Camera::ViewportToWorldPoint(glm::vec3 viewport) const {
    const float t = TanHalfFov(fieldOfView);
    // Half the view's height at depth z is t * z: at 90 degrees t is 1, so viewport y = 1 at depth
    // 2 lies 2 units up.
    const glm::vec3 local{(viewport.x * 2.f - 1.f) * t * aspect() * viewport.z, (viewport.y * 2.f - 1.f) * t * viewport.z,
                          viewport.z};
    const Transform& tr = transform();
    return tr.position() + tr.rotation() * local;
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
    return ViewportToWorldPoint({screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()), screen.z});
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    const glm::vec3 origin = transform().position();
    // Any positive depth gives the same direction; 1 is enough.
    const glm::vec3 through = ScreenToWorldPoint({screen, 1.f});
    return {origin, glm::normalize(through - origin)};
}

}  // namespace rt
