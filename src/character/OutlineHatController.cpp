// The hat highlight.
#include "character/OutlineHatController.h"

#include <string>

#include "character/OutlinePlacement.h"
#include "core/ConstStrings.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
const bool registered = rt::RegisterComponent<OutlineHatController>("OutlineHatController")
                            .Method("LoadHat", &OutlineHatController::LoadHat)
                            .Done();
}

void OutlineHatController::LoadHat() {
    // Selectors are named from 1: "Hat1" stands for hat index 0, the default.
    const long long index = rt::Prefs::GetInt(ConstStrings::CurrHatIndex, 0);
    OutlinePlacement::MoveOntoSibling(gameObject(), "Hat" + std::to_string(index + 1));
}
