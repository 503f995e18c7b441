// Opening and closing a shop panel.
#include "economy/ShopPanel.h"

#include "runtime/scene/GameObject.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
const bool registered = rt::RegisterComponent<ShopPanel>("ShopPanel")
                            .Method("Show", &ShopPanel::Show)
                            .Method("Hide", &ShopPanel::Hide)
                            .Done();
}

// Both methods switch the component's own object, so a button must be able to call Show while that
// object is inactive.
void ShopPanel::Show() { gameObject().SetActive(true); }
void ShopPanel::Hide() { gameObject().SetActive(false); }
