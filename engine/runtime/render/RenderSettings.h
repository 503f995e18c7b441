// The look of a scene: clear colour, ambient light and linear distance fog. One per scene; the
// first enabled one counts. Without one the defaults below apply.
#pragma once

#include "runtime/scene/Color.h"
#include "runtime/scene/Component.h"

namespace rt {

class RenderSettings : public Component {
public:
    Color clearColor{0.55f, 0.74f, 0.9f, 1.f};
    Color ambientLight{0.42f, 0.44f, 0.5f, 1.f};
    bool fog = false;
    Color fogColor{0.55f, 0.74f, 0.9f, 1.f};
    float fogStartDistance = 20.f;
    float fogEndDistance = 80.f;

    void OnEnable() override;
    void OnDisable() override;

};

}  // namespace rt
