// Image quads.
#include "runtime/ui/Image.h"

#include "runtime/scene/TypeRegistry.h"

namespace rt {
namespace {
// Registers the image component with its sprite field and emits one quad covering its pixel
// rectangle, with the tinted colour and the resolved texture.
const bool registered = RegisterComponent<Image>("Image").Base<Graphic>().Field("sprite", &Image::sprite).Done();
}  // namespace

void Image::Emit(std::vector<Quad2D>& out, const Rect& pixels, glm::vec2) {
    Quad2D& q = out.emplace_back();
    q.min = pixels.min();
    q.max = pixels.max();
    q.color = drawColor();
    q.texture = texture();
}

}  // namespace rt
