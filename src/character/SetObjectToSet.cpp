// Clothing-part buttons.
#include "character/SetObjectToSet.h"

#include "runtime/scene/TypeRegistry.h"

namespace {
// A click copies the button's Type into the static ColorSetterNew::CurrSet, which
// OutlineColorController::LoadCurrent reads.
const bool registered = rt::RegisterComponent<SetObjectToSet>("SetObjectToSet")
                            .Field("Type", &SetObjectToSet::Type)
                            .Method("OnClick", &SetObjectToSet::OnClick)
                            .Done();
}
