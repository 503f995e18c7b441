// The run's recap on the end screen.
#include "climb/DeathRecap.h"

#include "climb/InGameInterfaceManager.h"
#include "climb/RunRecap.h"
#include "core/NumberText.h"
#include "runtime/data/StringTable.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/ui/Text.h"

namespace {
// Each time its object is enabled, turns the recorded cause of the run's end and the HUD's height
// into one sentence from the string table.
const bool registered = rt::RegisterComponent<DeathRecap>("DeathRecap").Done();
}

void DeathRecap::OnEnable() {
    auto* label = GetComponent<rt::Text>();
    if (!label) return;
    const InGameInterfaceManager* hud = InGameInterfaceManager::Instance();
    NumberText number;
    const std::string height(number.OneDecimal(hud ? hud->height : 0.f));
    // The cause's name completes the key, so a new cause needs its own "recap." entry; without a
    // HUD the height reads as 0.
    label->SetText(rt::StringTable::Format(std::string("recap.") + RunRecap::Name(RunRecap::cause()), {height}));
}
