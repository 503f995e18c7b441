// Skin buttons.
#include "character/SkinSetter.h"

#include "character/LoadCharacter.h"
#include "core/ConstStrings.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// A click stores the button's ToSet index in preferences, then calls DoLoad on both models.
const bool registered = rt::RegisterComponent<SkinSetter>("SkinSetter")
                            .Field("ToSet", &SkinSetter::ToSet)
                            .Field("maleCharacter", &SkinSetter::maleCharacter)
                            .Field("femaleCharacter", &SkinSetter::femaleCharacter)
                            .Method("OnClick", &SkinSetter::OnClick)
                            .Done();
}

void SkinSetter::OnClick() {
    // Stored before the reloads, so that a load reading the preference finds the new index.
    rt::Prefs::SetInt(ConstStrings::CurrSkinIndex, ToSet);
    // Either model may be left unset; the other is still reloaded.
    if (maleCharacter) maleCharacter->DoLoad();
    if (femaleCharacter) femaleCharacter->DoLoad();
}
