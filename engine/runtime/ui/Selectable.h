// Base of the interface controls that take pointer events (buttons, input fields): the
// interactable flag and the colour tint of each state, laid over a target graphic.
#pragma once

#include "runtime/scene/Color.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/Graphic.h"
#include "runtime/ui/UiComponent.h"

#include <cstdint>

namespace rt {

struct ColorBlock {
    Color normalColor{1.f, 1.f, 1.f, 1.f};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.f;
    // Seconds of real time a change of tint takes (menus tint while the game is paused).
    float fadeDuration = 0.1f;
};

class Selectable : public UiComponent {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    // The graphic tinted by the state; empty: the first graphic on this object.
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    Selectable() : UiComponent(Role::Selectable) {}
    // A copy keeps the settings, not the pointer state.
    Selectable(const Selectable& other)
        : UiComponent(other), interactable(other.interactable), targetGraphic(other.targetGraphic),
          colors(other.colors) {}

    // Takes pointer events only while interactable, enabled and on an active object.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    void SetInteractable(bool value) { interactable = value; }
    State currentState() const;
    Color StateColor(State state) const;
    Graphic* ResolveTarget();

    void OnEnable() override;

    // --- Driven by the UI system in the input step of a frame.
    virtual void PointerDown() {}
    // Always follows a PointerDown, even when the control stopped being interactable meanwhile.
    virtual void PointerUp() {}
    // Press and release on this control, while interactable.
    virtual void PointerClick() {}
    void MarkHovered(std::int64_t frame) { hoveredFrame_ = frame; }
    void MarkPressed(std::int64_t frame) { pressedFrame_ = frame; }
    // Brings what the control shows up to date before it is drawn.
    virtual void BeforeDraw() {}
    // Fades the target's tint toward the current state's colour (layout pass).
    void UpdateVisual(float realDelta);

private:
    std::int64_t hoveredFrame_ = -1;
    std::int64_t pressedFrame_ = -1;
    Color shownTint_ = Color::White();
    Color fadeFrom_ = Color::White();
    Color fadeTo_ = Color::White();
    float fadeElapsed_ = 0.f;
    bool snap_ = true;
};

}  // namespace rt
