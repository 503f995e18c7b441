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
    // it affects this renderer only. Assigning another shared material later drops the copy; the
    // next call copies the new one.
    Material& material() {
        if (!ownMaterial_ || sharedMaterial != ownMaterial_) {
            ownMaterial_ = std::make_shared<Material>(sharedMaterial ? *sharedMaterial : Material{});
            sharedMaterial = ownMaterial_;
        }
        return *ownMaterial_;
    }
    bool hasOwnMaterial() const { return ownMaterial_ != nullptr && sharedMaterial == ownMaterial_; }

    Renderer() = default;
    // A clone shares the original's shared material; its own copy is made anew on first use.
    Renderer(const Renderer& other) : Component(other), sharedMaterial(other.sharedMaterial) {
        if (other.hasOwnMaterial()) sharedMaterial = std::make_shared<Material>(*other.ownMaterial_);
    }

private:
    MaterialPtr ownMaterial_;
};

}  // namespace rt
