// Tilt and touch areas.
#include "climb/TowerControllerMobile.h"

#include "climb/Steering.h"
#include "runtime/input/Input.h"
#include "runtime/platform/Platform.h"
#include "runtime/platform/Screen.h"
#include "runtime/scene/TypeRegistry.h"

#include <cmath>

namespace {
// Turns phone input into the answers a tower controller gives: tilt for turning, the first touch
// for attack and dash. Tilt comes through Steering, so calibration and a controller's stick are
// already worked in. The touch areas are measured at construction and stay fixed until
// MeasureAreas is called again.
const bool registered =
    rt::RegisterComponent<TowerControllerMobile>("TowerControllerMobile").Base<ControllerBase>().Done();
}

TowerControllerMobile::TowerControllerMobile() { MeasureAreas(); }

// A clone is constructed now, so it measures the screen of now as well.
TowerControllerMobile::TowerControllerMobile(const TowerControllerMobile& other) : ControllerBase(other) {
    // Replaces whatever the source held: the base is copied, the two rectangles are not.
    MeasureAreas();
}

void TowerControllerMobile::MeasureAreas() {
    MeasureAreas(static_cast<float>(rt::Screen::width()), static_cast<float>(rt::Screen::height()), AreaAttackActivation,
                 AreaDashActivation);
}

void TowerControllerMobile::MeasureAreas(float w, float h, ScreenRect& attack, ScreenRect& dash) {
    // The player may widen or narrow the areas and swap their sides; by default each is 40 %.
    const float share = Steering::TouchAreaShare();
    // Both areas span the height from 20 % to 80 %. On a screen of 1000 by 500 with a share of
    // 0.4, the left one covers x 0 to 400, the right one 600 to 1000, and both y 100 to 400.
    const ScreenRect left{0.f, 0.2f * h, share * w, 0.6f * h};
    const ScreenRect right{(1.f - share) * w, 0.2f * h, share * w, 0.6f * h};
    const bool swapped = Steering::TouchAreasSwapped();
    attack = swapped ? right : left;
    dash = swapped ? left : right;
}

float TowerControllerMobile::IncCurrRotationBy() { return Steering::Tilt().x; }

float TowerControllerMobile::GetDirection() {
    // Tilt within the leeway gives no direction, so a phone held almost level does not flicker
    // between -1 and 1.
    if (!IsInput()) return 0.f;
    const float x = Steering::Tilt().x;
    return x > 0.f ? 1.f : (x < 0.f ? -1.f : 0.f);
}

bool TowerControllerMobile::TouchBeganIn(const ScreenRect& area) const {
    if (rt::Input::touchCount() == 0) return false;
    const rt::Touch t = rt::Input::GetTouch(0);
    // True just in the frame the first touch lands; a finger sliding into the area later does not
    // count, nor does a second finger.
    return t.phase == rt::TouchPhase::Began && PlayerCanAct() && area.Contains(t.position.x, t.position.y);
}

bool TowerControllerMobile::ActivateDashInput() { return TouchBeganIn(AreaDashActivation); }
bool TowerControllerMobile::ActivateAttackInput() { return TouchBeganIn(AreaAttackActivation); }

bool TowerControllerMobile::DeactivateDashInput() {
    // The place of the touch is not looked at, so a finger that slid out of the dash area still
    // ends the dash when lifted.
    return rt::Input::touchCount() > 0 && rt::Input::GetTouch(0).phase == rt::TouchPhase::Ended;
}

bool TowerControllerMobile::IsInput() {
    const glm::vec3 a = Steering::Tilt();
    switch (rt::Platform::Current()) {
        // Android is judged by y, which is why Steering::Tilt gives a pushed stick a y of its own.
        case rt::RuntimePlatform::Android: return std::abs(-a.y) > dashLeeWay;
        case rt::RuntimePlatform::IPhone: return std::abs(a.x) > dashLeeWay;
        default: return 0.f > dashLeeWay;
    }
}
