// Base of the interface components: names the role each plays, so the layout pass can sort an
// object's components with one cast instead of one per kind.
#pragma once

#include "runtime/scene/Component.h"

#include <cstdint>

namespace rt {

class UiComponent : public Component {
public:
    enum class Role : std::uint8_t { Layout, Canvas, Graphic, Selectable, Slider };
    explicit UiComponent(Role role) : role_(role) {}
    Role uiRole() const { return role_; }

    // Tells the interface that its hit areas are stale (the component is going away or hiding).
    // Overrides must call it.
    void OnDisable() override;

private:
    Role role_;
};

}  // namespace rt
