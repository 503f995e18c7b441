// The level map's scrolling.
#include "levels/MapScroll.h"

#include <algorithm>

#include "runtime/input/Input.h"
#include "runtime/render/Camera.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/time/Time.h"
#include "runtime/ui/UiSystem.h"

namespace {
// Turns pointer, wheel and arrow-key input into sideways moves of the map. Each frame Update reads
// one pointer, lets a press decide whether a drag begins, converts the pointer's move into world
// distance, and then adds the wheel and the keys. These moves go through ScrollBy, which holds the
// bounds, while dragging_ and last_ carry a drag from one frame to the next.
const bool registered = rt::RegisterComponent<MapScroll>("MapScroll")
                            .Field("minX", &MapScroll::minX)
                            .Field("maxX", &MapScroll::maxX)
                            .Field("wheelStep", &MapScroll::wheelStep)
                            .Field("keySpeed", &MapScroll::keySpeed)
                            .Done();

struct Pointer {
    bool down = false, held = false;
    glm::vec2 at{0.f};
};

// The first finger on a phone, else the mouse's left button.
Pointer ReadPointer() {
    if (rt::Input::touchCount() > 0) {
        const rt::Touch t = rt::Input::GetTouch(0);
        return {t.phase == rt::TouchPhase::Began, t.phase != rt::TouchPhase::Ended && t.phase != rt::TouchPhase::Canceled,
                t.position};
    }
    return {rt::Input::GetMouseButtonDown(0), rt::Input::GetMouseButton(0), glm::vec2(rt::Input::mousePosition())};
}
}  // namespace

void MapScroll::ScrollBy(float dx) {
    glm::vec3 p = transform().position();
    // std::clamp needs minX <= maxX; with both left at 0 the first scroll puts the map at x = 0.
    p.x = std::clamp(p.x + dx, minX, maxX);
    transform().SetPosition(p);
}

float MapScroll::DragDistance(glm::vec2 from, glm::vec2 to) const {
    const rt::Camera* camera = rt::Camera::main();
    // Without a main camera the drag falls back to pixels taken as world units.
    if (!camera) return to.x - from.x;
    const float depth = camera->WorldToScreenPoint(transform().position()).z;
    // At or behind the camera's plane there is no usable depth to project back from, so the drag
    // moves nothing.
    if (depth <= 0.f) return 0.f;
    return camera->ScreenToWorldPoint({to.x, to.y, depth}).x - camera->ScreenToWorldPoint({from.x, from.y, depth}).x;
}

void MapScroll::Update() {
    const Pointer p = ReadPointer();
    if (p.down) {
        rt::UiSystem* ui = rt::Engine::Get().FindSystem<rt::UiSystem>();
        // Without a UI system there are no buttons to avoid, and any press starts a drag.
        dragging_ = !(ui && ui->SelectableAt(p.at));
        last_ = p.at;
    } else if (dragging_ && p.held) {
        ScrollBy(DragDistance(last_, p.at));
        // Moves on even when the bounds stopped the map, so dragging back responds at once.
        last_ = p.at;
    }
    if (!p.held) dragging_ = false;

    const glm::vec2 wheel = rt::Input::mouseScrollDelta();
    // Turning the wheel away moves on to the later levels, which lie to the right.
    if (wheel.x != 0.f || wheel.y != 0.f) ScrollBy(-(wheel.y + wheel.x) * wheelStep);
    const float keys = (rt::Input::GetKey(rt::Key::RightArrow) ? 1.f : 0.f) - (rt::Input::GetKey(rt::Key::LeftArrow) ? 1.f : 0.f);
    // Unscaled time keeps the keys working while the time scale is zero.
    if (keys != 0.f) ScrollBy(-keys * keySpeed * rt::Time::unscaledDeltaTime());
}
