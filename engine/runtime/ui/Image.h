// A rectangle filled with a colour, or with a texture tinted by it.
#pragma once

#include "runtime/ui/Graphic.h"
#include "runtime/ui/TextureSlot.h"

#include <string>

namespace rt {

class Image : public Graphic {
public:
    // Texture name, looked up through UiTextures; empty draws plain colour.
    std::string sprite;

    void SetTexture(TexturePtr texture) { slot_.Set(std::move(texture), sprite); }
    const TexturePtr& texture() { return slot_.Resolve(sprite, gameObject().name); }

    void Emit(std::vector<Quad2D>& out, const Rect& pixels, glm::vec2 scale) override;

private:
    TextureSlot slot_;
};

}  // namespace rt
