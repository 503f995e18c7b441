// Granting ability levels by developer keys.
#include "abilities/AbilityDebugKeys.h"

#include "abilities/AttackAbility.h"
#include "core/ConstStrings.h"
#include "runtime/log/Log.h"
#include "runtime/platform/Platform.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/TypeRegistry.h"

#include <algorithm>
#include <string>

namespace {
// Raises the stored dash and lightning levels by one step per key press. Update checks for
// developer mode and the keys, while the two grant methods change the preferences without checking
// the mode themselves. They return whether anything was written, so nothing is logged at the top
// level.
const bool registered = rt::RegisterComponent<AbilityDebugKeys>("AbilityDebugKeys")
                                                   .Field("dashKey", &AbilityDebugKeys::dashKey)
                                                   .Field("attackKey", &AbilityDebugKeys::attackKey)
                                                   .Done();
}

void AbilityDebugKeys::Update() {
    if (!rt::Platform::DeveloperMode()) return;
    if (rt::Input::GetKeyDown(dashKey) && GrantNextDashLevel())
        rt::Log::Info("Developer: dash enabled at level " + std::to_string(rt::Prefs::GetInt(ConstStrings::CurrDashLevel, 1)) +
                      " (a new level takes over from the next climb)");
    if (rt::Input::GetKeyDown(attackKey) && GrantNextAttackLevel())
        rt::Log::Info("Developer: lightning level " + std::to_string(rt::Prefs::GetInt(ConstStrings::CurrentAttackLevel, 0)) +
                      " from the next climb");
}

bool AbilityDebugKeys::GrantNextDashLevel() {
    if (rt::Prefs::GetInt(ConstStrings::DashEnabled, 0) != 1) {
        // The first grant only switches the dash on and leaves the stored level as it is; later
        // ones raise it.
        rt::Prefs::SetInt(ConstStrings::DashEnabled, 1);
        return true;
    }
    // A stored level below 1 counts as 1, so the next grant writes 2.
    const int level = std::max(rt::Prefs::GetInt(ConstStrings::CurrDashLevel, 1), 1);
    if (level >= MaxDashLevel) return false;
    rt::Prefs::SetInt(ConstStrings::CurrDashLevel, level + 1);
    return true;
}

bool AbilityDebugKeys::GrantNextAttackLevel() {
    // The floor is 0 here, so the first grant writes 1, even over a negative value.
    const int level = std::max(rt::Prefs::GetInt(ConstStrings::CurrentAttackLevel, 0), 0);
    if (level >= AttackAbility::MaxAttackLevel) return false;
    rt::Prefs::SetInt(ConstStrings::CurrentAttackLevel, level + 1);
    return true;
}
