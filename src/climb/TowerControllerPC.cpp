// Mouse and keys.
#include "climb/TowerControllerPC.h"

#include "climb/PlayerEntity.h"
#include "climb/Steering.h"
#include "core/Mediator.h"
#include "runtime/input/Input.h"
#include "runtime/platform/Screen.h"
#include "runtime/render/Camera.h"
#include "runtime/scene/TypeRegistry.h"

#include <cmath>

namespace {
// Turns the tower by mouse or by a controller's stick, with the stick taking precedence while
// Steering says it is in use. Start notes where the avatar and the pointer are on screen; each
// Update then decides whether the pointer may steer before the base class does its work. Until it
// may, both the rotation and the direction it gives are zero.
const bool registered = rt::RegisterComponent<TowerControllerPC>("TowerControllerPC").Base<ControllerBase>().Done();

float Sign(float v) { return v > 0.f ? 1.f : (v < 0.f ? -1.f : 0.f); }
}  // namespace

void TowerControllerPC::Start() {
    ControllerBase::Start();
    Mediator* m = Mediator::Instance();
    rt::Camera* cam = rt::Camera::main();
    // Measured once, so later rotation is reckoned from this screen position. Without a player or
    // camera it stays at its default of zero.
    if (m && m->Player && cam) playerPos = cam->WorldToScreenPoint(m->Player->transform().position());
    pointerSteers_ = false;
    pointerRest_ = glm::vec2(rt::Input::mousePosition());
}

void TowerControllerPC::FollowPointer() {
    const glm::vec2 at(rt::Input::mousePosition());
    if (!rt::Input::mouseInWindow()) {
        pointerSteers_ = false;
        // Keeps the resting point current while outside, so coming back in counts as movement only
        // once the pointer differs from the last place seen there.
        pointerRest_ = at;
    } else if (!pointerSteers_ && at != pointerRest_) {
        pointerSteers_ = true;
    }
}

void TowerControllerPC::Update() {
    // Must precede the base update, so that input read there goes by this frame's pointer state.
    FollowPointer();
    ControllerBase::Update();
}

float TowerControllerPC::IncCurrRotationBy() {
    // A full push of the stick reaches as far as the mouse at the screen's edge.
    if (Steering::StickSteers()) return 0.5f * Steering::StickX();
    const float w = static_cast<float>(rt::Screen::width());
    // A width of zero would otherwise be divided by below.
    if (!pointerSteers_ || w <= 0.f) return 0.f;
    // The offset is a share of the screen width: with the avatar at 960 of 1920 pixels and the
    // pointer at 1440, it is 0.25 times the sensitivity.
    return (rt::Input::mousePosition().x - playerPos.x) / w * Steering::MouseSensitivity();
}

float TowerControllerPC::GetDirection() {
    if (Steering::StickSteers()) return Sign(Steering::StickX());
    rt::Camera* cam = rt::Camera::main();
    if (!cam || !pointerSteers_) return 0.f;
    // Measured from the tower's current screen position, not from the stored playerPos that the
    // rotation uses.
    const float towerX = cam->WorldToScreenPoint(transform().position()).x;
    return Sign(rt::Input::mousePosition().x - towerX);
}

bool TowerControllerPC::ActivateDashInput() { return rt::Input::GetButtonDown("Jump") && PlayerCanAct(); }
bool TowerControllerPC::DeactivateDashInput() { return rt::Input::GetButtonUp("Jump"); }
bool TowerControllerPC::ActivateAttackInput() { return rt::Input::GetKeyDown(rt::Key::A) && PlayerCanAct(); }
// Covers the stick as well, since the rotation amount already picks between the two devices.
bool TowerControllerPC::IsInput() { return std::abs(IncCurrRotationBy()) > dashLeeWay; }
