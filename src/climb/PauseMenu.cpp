// The pause menu.
#include "climb/PauseMenu.h"

#include "climb/Pause.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Clears the shared pause flag when the menu awakes, leaving the time scale alone.
const bool registered = rt::RegisterComponent<PauseMenu>("PauseMenu").Done();
}

void PauseMenu::Awake() { Pause::m_IsPaused = false; }
