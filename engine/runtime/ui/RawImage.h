// A rectangle showing a texture (or a part of it) tinted by a colour.
#pragma once

#include "runtime/ui/Graphic.h"
#include "runtime/ui/TextureSlot.h"

#include <glm/vec4.hpp>

#include <string>

namespace rt {

class RawImage : public Graphic {
public:
    // Texture name, looked up through UiTextures; empty draws plain colour.
    std::string texture;
    // The part of the texture shown: x, y, width, height in texture coordinates.
    glm::vec4 uvRect{0.f, 0.f, 1.f, 1.f};

    void SetTexture(TexturePtr tex) { slot_.Set(std::move(tex), texture); }
    const TexturePtr& currentTexture() { return slot_.Resolve(texture, gameObject().name); }

    void Emit(std::vector<Quad2D>& out, const Rect& pixels, glm::vec2 scale) override;

private:
    TextureSlot slot_;
};

}  // namespace rt
