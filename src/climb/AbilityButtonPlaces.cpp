// Ability buttons under their touch areas.
#include "climb/AbilityButtonPlaces.h"

#include "climb/Steering.h"
#include "climb/TowerControllerMobile.h"
#include "runtime/platform/Screen.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/RectTransform.h"

#include <algorithm>

namespace {
// Compares the touch settings and screen size with those last used, and calls Place when one
// differs. Place measures the two touch areas in pixels, converts to canvas units and pins each
// button to the screen side its area lies on.
const bool registered = rt::RegisterComponent<AbilityButtonPlaces>("AbilityButtonPlaces")
                            .Field("attackButton", &AbilityButtonPlaces::attackButton)
                            .Field("dashButton", &AbilityButtonPlaces::dashButton)
                            .Field("leftInset", &AbilityButtonPlaces::leftInset)
                            .Field("rightInset", &AbilityButtonPlaces::rightInset)
                            .Done();
}

void AbilityButtonPlaces::Update() {
    // The remembered share starts at -1 and the size at 0, values that no real layout should
    // match, so the first Update places the buttons.
    if (Steering::TouchAreaShare() == placedShare_ && Steering::TouchAreasSwapped() == placedSwapped_ &&
        rt::Screen::width() == placedWidth_ && rt::Screen::height() == placedHeight_)
        return;
    Place();
}

void AbilityButtonPlaces::Place() {
    placedShare_ = Steering::TouchAreaShare();
    placedSwapped_ = Steering::TouchAreasSwapped();
    placedWidth_ = rt::Screen::width();
    placedHeight_ = rt::Screen::height();
    const auto w = static_cast<float>(placedWidth_);
    ScreenRect attack, dash;
    TowerControllerMobile::MeasureAreas(w, static_cast<float>(placedHeight_), attack, dash);
    const rt::Canvas* canvas = GetComponentInParent<rt::Canvas>();
    // The floor keeps the division by scale below finite; without a canvas, pixels count as units.
    const float scale = canvas ? std::max(canvas->ScaleFor({w, static_cast<float>(placedHeight_)}), 1e-3f) : 1.f;
    auto place = [&](rt::GameObject* button, const ScreenRect& area) {
        auto* rect = button ? button->GetComponent<rt::RectTransform>() : nullptr;
        if (!rect) return;
        // The area's centre decides the side, so swapped areas carry their buttons across.
        const bool left = area.x + area.width * 0.5f < w * 0.5f;
        // Inside the area's width where the area is wide enough, at the screen's edge otherwise.
        const float room = area.width / scale - rect->sizeDelta.x;
        // An area 300 pixels wide at scale 2 is 150 units; a 100 unit button leaves room 50, so an
        // inset of 208 becomes 50. An area narrower than the button gives 0.
        const float inset = std::clamp(left ? leftInset : rightInset, 0.f, std::max(room, 0.f));
        const float side = left ? 0.f : 1.f;
        rect->anchorMin = {side, rect->anchorMin.y};
        rect->anchorMax = {side, rect->anchorMax.y};
        rect->pivot = {side, rect->pivot.y};
        // Anchor and pivot share the side, so the inset runs from the screen's edge to the
        // button's outer edge, and inwards is negative on the right.
        rect->anchoredPosition.x = left ? inset : -inset;
    };
    place(attackButton.get(), attack);
    place(dashButton.get(), dash);
}
