// Registration of the graphic base, so derived types share its fields in scene data.
#include "runtime/ui/Graphic.h"

#include "runtime/scene/TypeRegistry.h"

namespace rt {
namespace {
const bool registered = RegisterComponent<Graphic>("Graphic")
                            .Field("color", &Graphic::color)
                            .Field("raycastTarget", &Graphic::raycastTarget)
                            .Done();
}  // namespace
}  // namespace rt
