// The stored name on a label.
#include "character/NamePersistance.h"

#include "character/CharacterName.h"
#include "core/ConstStrings.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/TypeRegistry.h"
#include "runtime/ui/Text.h"

namespace {
// Fills the label once, when the component starts: the name read from preferences passes through
// CharacterName::Clean before it is shown. A name stored later is not picked up here.
const bool registered = rt::RegisterComponent<NamePersistance>("NamePersistance").Done();
}

void NamePersistance::Start() {
    nameTextComponent = GetComponent<rt::Text>();
    if (nameTextComponent)
        nameTextComponent->SetText(CharacterName::Clean(rt::Prefs::GetString(ConstStrings::CharacterName, "")));
}
