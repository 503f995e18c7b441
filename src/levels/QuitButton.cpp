// Quitting from the menu.
#include "levels/QuitButton.h"

#include "runtime/platform/Platform.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Lets the player quit, except on mobile platforms, where Start hides the object.
const bool registered = rt::RegisterComponent<QuitButton>("QuitButton").Method("OnClick", &QuitButton::OnClick).Done();
}

void QuitButton::Start() {
    if (rt::Platform::IsMobile()) gameObject().SetActive(false);
}

void QuitButton::OnClick() {
    // Checked again because OnClick is registered by name and does not depend on Start having run.
    if (!rt::Platform::IsMobile()) rt::Engine::Get().Quit();
}
