// Dash items that are owned leave the shop.
#include "abilities/DashItemManager.h"

#include "core/ConstStrings.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Checks the stored dash progress on every frame and switches off the items already owned, so a
// purchase shows without any event. Items are never switched on again here.
const bool registered = rt::RegisterComponent<DashItemManager>("DashItemManager")
                            .Field("Dash1", &DashItemManager::Dash1)
                            .Field("Dash2", &DashItemManager::Dash2)
                            .Field("Dash3", &DashItemManager::Dash3)
                            .Done();
}

// The stored level defaults to 1, so it cannot tell whether level 1 is owned; the enabled flag
// does.
bool DashItemManager::IsPurchased(int level) {
    if (level <= 1) return rt::Prefs::GetInt(ConstStrings::DashEnabled, 0) == 1;
    return rt::Prefs::GetInt(ConstStrings::CurrDashLevel, 1) >= level;
}

void DashItemManager::Update() {
    const rt::Ref<rt::GameObject>* items[] = {&Dash1, &Dash2, &Dash3};
    for (int level = 1; level <= 3; ++level)
        if (const rt::Ref<rt::GameObject>& item = *items[level - 1]; item && IsPurchased(level)) item->SetActive(false);
}
