// Interactable state and tint transitions of interface controls.
#include "runtime/ui/Selectable.h"

#include "runtime/scene/GameObject.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/time/Time.h"

#include <algorithm>

namespace rt {
namespace {
// Derives a control's state from its flag and two frame stamps, turns the state into a colour and
// fades the target graphic's tint toward it. UpdateVisual drives the whole path: it picks the
// colour, restarts or advances the fade by the real time passed and hands the result to the
// graphic. Hover and press have to be marked before it runs in a frame, or that frame shows
// neither.
const bool registered = RegisterStruct<ColorBlock>("ColorBlock")
                            .Field("normalColor", &ColorBlock::normalColor)
                            .Field("highlightedColor", &ColorBlock::highlightedColor)
                            .Field("pressedColor", &ColorBlock::pressedColor)
                            .Field("disabledColor", &ColorBlock::disabledColor)
                            .Field("colorMultiplier", &ColorBlock::colorMultiplier)
                            .Field("fadeDuration", &ColorBlock::fadeDuration)
                            .Done() &&
                        RegisterComponent<Selectable>("Selectable")
                            .Field("interactable", &Selectable::interactable)
                            .Field("targetGraphic", &Selectable::targetGraphic)
                            .Field("colors", &Selectable::colors)
                            .Method("SetInteractable", &Selectable::SetInteractable)
                            .Done();

Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

Selectable::State Selectable::currentState() const {
    if (!interactable) return State::Disabled;
    // A mark holds for the frame it was made in, so it lapses unless renewed; a press wins over a
    // hover.
    const std::int64_t frame = Time::frameCount();
    if (pressedFrame_ == frame) return State::Pressed;
    if (hoveredFrame_ == frame) return State::Highlighted;
    return State::Normal;
}

Color Selectable::StateColor(State state) const {
    Color c = colors.normalColor;
    switch (state) {
        case State::Normal: c = colors.normalColor; break;
        case State::Highlighted: c = colors.highlightedColor; break;
        case State::Pressed: c = colors.pressedColor; break;
        case State::Disabled: c = colors.disabledColor; break;
    }
    // Alpha is multiplied too: with a multiplier of 2, a disabled alpha of 0.5 becomes opaque.
    const float m = colors.colorMultiplier;
    return {std::min(c.r * m, 1.f), std::min(c.g * m, 1.f), std::min(c.b * m, 1.f), std::min(c.a * m, 1.f)};
}

Graphic* Selectable::ResolveTarget() {
    if (Graphic* g = targetGraphic.get()) return g;
    if (Graphic* g = gameObject().GetComponent<Graphic>()) {
        targetGraphic = Ref<Graphic>(g);
        return g;
    }
    return nullptr;
}

void Selectable::OnEnable() { snap_ = true; }

void Selectable::UpdateVisual(float realDelta) {
    const Color target = StateColor(currentState());
    // A duration of zero must take this branch, since the other one divides by it.
    if (snap_ || colors.fadeDuration <= 0.f) {
        snap_ = false;
        shownTint_ = fadeFrom_ = fadeTo_ = target;
        fadeElapsed_ = colors.fadeDuration;
    } else {
        if (!(target == fadeTo_)) {
            // Starts from the tint on show, so reversing halfway from 1 to 0.78 continues from
            // 0.89 without a jump.
            fadeFrom_ = shownTint_;
            fadeTo_ = target;
            fadeElapsed_ = 0.f;
        }
        fadeElapsed_ = std::min(fadeElapsed_ + realDelta, colors.fadeDuration);
        shownTint_ = Lerp(fadeFrom_, fadeTo_, fadeElapsed_ / colors.fadeDuration);
    }
    if (Graphic* g = ResolveTarget()) g->SetTint(shownTint_);
}

}  // namespace rt
