// A directional light: shines along its object's forward (+z) with a colour and an intensity.
// The ambient light is a scene setting (RenderSettings).
#pragma once

#include "runtime/scene/Color.h"
#include "runtime/scene/Component.h"

namespace rt {

class Light : public Component {
public:
    Color color{1.f, 0.96f, 0.88f, 1.f};
    float intensity = 1.f;

    void OnEnable() override;
    void OnDisable() override;

};

}  // namespace rt
