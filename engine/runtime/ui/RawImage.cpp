// Raw image quads.
#include "runtime/ui/RawImage.h"

#include "runtime/scene/TypeRegistry.h"

namespace rt {
namespace {
// Registers the raw image and emits one tinted quad that shows the chosen part of its texture.
const bool registered = RegisterComponent<RawImage>("RawImage")
                            .Base<Graphic>()
                            .Field("texture", &RawImage::texture)
                            .Field("uvRect", &RawImage::uvRect)
                            .Done();
}  // namespace

void RawImage::Emit(std::vector<Quad2D>& out, const Rect& pixels, glm::vec2) {
    Quad2D& q = out.emplace_back();
    q.min = pixels.min();
    q.max = pixels.max();
    // Position and size become two corners: (0.25, 0, 0.5, 1) shows u from 0.25 to 0.75.
    q.uvMin = {uvRect.x, uvRect.y};
    q.uvMax = {uvRect.x + uvRect.z, uvRect.y + uvRect.w};
    q.color = drawColor();
    q.texture = currentTexture();
}

}  // namespace rt
