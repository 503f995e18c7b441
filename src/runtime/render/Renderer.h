// Base of everything drawn in the world (mesh renderers and the like). Shown while enabled.
#pragma once

#include "runtime/render/Material.h"
#include "runtime/scene/Component.h"

namespace rt {

class Renderer : public Component {
public:
    // The shared material asset.
    MaterialPtr sharedMaterial;

    // This renderer's own material: a copy of the shared one made on first use, so that changing
    // it affects this renderer only.
    Material& material() {
        if (!ownMaterial_) {
            ownMaterial_ = std::make_shared<Material>(sharedMaterial ? *sharedMaterial : Material{});
            sharedMaterial = ownMaterial_;
        }
        return *ownMaterial_;
    }
    bool hasOwnMaterial() const { return ownMaterial_ != nullptr; }

    Renderer() = default;
    // A clone shares the original's shared material; its own copy is made anew on first use.
    Renderer(const Renderer& other) : Component(other), sharedMaterial(other.sharedMaterial) {
        if (other.ownMaterial_) sharedMaterial = std::make_shared<Material>(*other.ownMaterial_);
    }

private:
    MaterialPtr ownMaterial_;
};

}  // namespace rt
