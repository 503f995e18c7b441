// Settings over the steering devices.
#include "climb/Steering.h"

#include "core/GameSettings.h"
#include "runtime/input/Input.h"
#include "runtime/time/Time.h"

#include <algorithm>
#include <cmath>

namespace {

struct Device {
    std::int64_t frame = -1;
    bool stick = false;
    glm::vec3 mouse{-1.f};
};
Device g_device;

constexpr float kAreaShares[] = {0.3f, 0.4f, 0.5f};

}  // namespace

float Steering::MouseSensitivity() { return GameSettings::Get("mouse_sensitivity"); }

float Steering::StickX() {
    const float x = rt::Input::GetGamepadAxis(rt::GamepadAxis::LeftX);
    if (std::abs(x) <= kStickDeadZone) return 0.f;
    return std::copysign((std::abs(x) - kStickDeadZone) / (1.f - kStickDeadZone), x);
}

bool Steering::StickSteers() {
    const std::int64_t frame = rt::Time::frameCount();
    if (frame == g_device.frame) return g_device.stick;
    // A new engine starts its frames anew, and with them the choice of device.
    if (frame < g_device.frame) g_device = Device{};
    g_device.frame = frame;
    const glm::vec3 mouse = rt::Input::mousePosition();
    if (StickX() != 0.f) g_device.stick = true;
    else if (mouse != g_device.mouse && g_device.mouse != glm::vec3(-1.f)) g_device.stick = false;
    g_device.mouse = mouse;
    return g_device.stick;
}

glm::vec3 Steering::Tilt() {
    if (StickSteers()) {
        // Pushed sideways the stick is a phone tipped that way; Android counts a tip by its y.
        const float x = StickX();
        return {x, -std::abs(x), -1.f};
    }
    const glm::vec3 a = rt::Input::acceleration();
    const float k = GameSettings::Get("tilt_sensitivity");
    return {(a.x - GameSettings::Get("tilt_offset_x")) * k, (a.y - GameSettings::Get("tilt_offset_y")) * k, a.z};
}

float Steering::TouchAreaShare() { return kAreaShares[std::clamp(GameSettings::Index("touch_area_size"), 0, 2)]; }
bool Steering::TouchAreasSwapped() { return GameSettings::Index("touch_area_side") == 1; }
