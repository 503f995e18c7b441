// Button registration.
#include "runtime/ui/Button.h"

#include "runtime/scene/TypeRegistry.h"

namespace rt {
namespace {
// Registers Button by name during static initialisation, with Selectable as its base and its three
// events as named fields; the constant only holds the result.
const bool registered = RegisterComponent<Button>("Button")
                            .Base<Selectable>()
                            .Field("onClick", &Button::onClick)
                            .Field("onPress", &Button::onPress)
                            .Field("onRelease", &Button::onRelease)
                            .Done();
}  // namespace
}  // namespace rt
