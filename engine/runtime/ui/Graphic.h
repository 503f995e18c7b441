// Base of everything an interface draws: a colour, whether it catches pointer events, and the
// tint a button lays over it (multiplied with the colour).
#pragma once

#include "runtime/render/DrawList.h"
#include "runtime/scene/Color.h"
#include "runtime/ui/Rect.h"
#include "runtime/ui/UiComponent.h"

#include <glm/vec2.hpp>

#include <vector>

namespace rt {

class Graphic : public UiComponent {
public:
    Color color = Color::White();
    // Pointer events stop at the topmost graphic that catches them; its nearest button or input
    // field (on its object or above it) receives them.
    bool raycastTarget = true;

    Graphic() : UiComponent(Role::Graphic) {}
    // A copy starts untinted.
    Graphic(const Graphic& other) : UiComponent(other), color(other.color), raycastTarget(other.raycastTarget) {}

    Color tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }
    Color drawColor() const { return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a}; }

    // Appends this graphic's quads for its rectangle in pixels; `scale` is pixels per unit of
    // the element's own space (canvas scale times local scales).
    virtual void Emit(std::vector<Quad2D>& out, const Rect& pixels, glm::vec2 scale) = 0;

private:
    Color tint_ = Color::White();
};

}  // namespace rt
