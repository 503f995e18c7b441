// A push button. Press fires when a pointer goes down on it, release when that pointer goes up
// (wherever it is by then), click when it goes up over the same button. Handlers are bound in
// scene data (calls of registered methods) or added by code.
#pragma once

#include "runtime/scene/Event.h"
#include "runtime/ui/Selectable.h"

namespace rt {

class Button : public Selectable {
public:
    Event onClick;
    Event onPress;
    Event onRelease;

    Button() = default;
    // A copy keeps the authored calls; listeners added by code stay with the original (they
    // may well hold on to it).
    Button(const Button& other) : Selectable(other) {
        onClick.calls = other.onClick.calls;
        onPress.calls = other.onPress.calls;
        onRelease.calls = other.onRelease.calls;
    }

    void PointerDown() override { onPress.Invoke(); }
    void PointerUp() override { onRelease.Invoke(); }
    void PointerClick() override { onClick.Invoke(); }
};

}  // namespace rt
