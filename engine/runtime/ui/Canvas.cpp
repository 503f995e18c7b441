// Screen-space canvases and their scaling.
#include "runtime/ui/Canvas.h"

#include "runtime/scene/Engine.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace rt {
namespace {
// Registers the canvas settings, computes the canvas scale and ties a canvas to the UiSystem while
// it is enabled. The enum is registered first, and the component only if that succeeded.
const bool registered =
    RegisterEnum<Canvas::ScaleMode>("CanvasScaleMode", {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}}) &&
    RegisterComponent<Canvas>("Canvas")
        .Field("scaleMode", &Canvas::scaleMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("scaleFactor", &Canvas::scaleFactor)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Done();
}  // namespace

float Canvas::ScaleFor(glm::vec2 screen) const {
    if (scaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.f ? scaleFactor : 1.f;
    if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f) return 1.f;
    const float match = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    const float logW = std::log2(std::max(screen.x, 1.f) / referenceResolution.x);
    const float logH = std::log2(std::max(screen.y, 1.f) / referenceResolution.y);
    // Blending the logarithms mixes the ratios by multiplication: for a 1280x720 reference, a
    // 2560x720 window at match 0.5 gives 2^0.5, about 1.41, not 1.5.
    return std::exp2(logW + (logH - logW) * match);
}

void Canvas::OnEnable() { Engine::Get().GetSystem<UiSystem>().AddCanvas(this); }

void Canvas::OnDisable() {
    UiComponent::OnDisable();
    // Engine and system may each be null here, in which case there is nothing to leave.
    if (Engine* e = Engine::TryGet())
        if (UiSystem* ui = e->FindSystem<UiSystem>()) ui->RemoveCanvas(this);
}

void Canvas::Update() {
    if (UiSystem* ui = Engine::Get().FindSystem<UiSystem>()) ui->HandleInput();
}

}  // namespace rt
