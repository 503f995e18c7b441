// Ability buttons off.
#include "core/TurnOffGUI.h"

#include "climb/TowerAbility.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Calls the static TowerAbility::TurnOffAllGUI once from Start and keeps no state.
const bool registered = rt::RegisterComponent<TurnOffGUI>("TurnOffGUI").Done();
}

void TurnOffGUI::Start() { TowerAbility::TurnOffAllGUI(); }
