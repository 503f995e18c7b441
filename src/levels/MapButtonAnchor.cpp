// Interface elements over world points.
#include "levels/MapButtonAnchor.h"

#include "runtime/render/Camera.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/platform/Screen.h"

namespace {
// Place puts an interface element over a world point, going from world to viewport, to pixels, to
// canvas units. If a needed part is missing, the element stays where it was.
const bool registered = rt::RegisterComponent<MapButtonAnchor>("MapButtonAnchor")
                            .Field("m_Target", &MapButtonAnchor::m_Target)
                            .Field("m_Offset", &MapButtonAnchor::m_Offset)
                            .Done();
}

void MapButtonAnchor::Place() {
    auto* rect = GetComponent<rt::RectTransform>();
    const rt::Canvas* canvas = GetComponentInParent<rt::Canvas>();
    const rt::Camera* camera = rt::Camera::main();
    if (!rect || !canvas || !camera || !m_Target) return;
    const glm::vec3 v = camera->WorldToViewportPoint(m_Target->transform().position());
    // Behind the camera the projection is meaningless: park the element off the screen.
    const glm::vec2 screen(static_cast<float>(rt::Screen::width()), static_cast<float>(rt::Screen::height()));
    const glm::vec2 pixels = v.z > 0.f ? glm::vec2(v.x, v.y) * screen : glm::vec2(-screen.x);
    // Both anchors at zero make the position count from the parent's corner, as the pixels do.
    rect->anchorMin = rect->anchorMax = glm::vec2(0.f);
    // On a 1920 by 1080 screen with scale 2, viewport (0.5, 0.25) is pixel (960, 270) and lands at
    // (480, 135). m_Offset is added after the division, so it is in canvas units.
    rect->anchoredPosition = pixels / canvas->ScaleFor(screen) + m_Offset;
}
