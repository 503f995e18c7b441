// A gendered object.
#include "character/GenderSpecificObject.h"

#include "core/ConstStrings.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Compares the stored gender with the object's own once at start and deactivates the object on a
// mismatch; nothing here activates it again, and a stored 2 matches neither Male nor Female.
const bool registered = rt::RegisterComponent<GenderSpecificObject>("GenderSpecificObject")
                            .Field("gender", &GenderSpecificObject::gender)
                            .Done();
}

void GenderSpecificObject::Start() {
    if (rt::Prefs::GetInt(ConstStrings::CharacterGender, ConstStrings::Male) != static_cast<int>(gender))
        gameObject().SetActive(false);
}
