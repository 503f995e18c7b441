// Hat selectors with a highlight.
#include "character/HatSetter.h"

#include "character/OutlineHatController.h"
#include "character/OutlinePlacement.h"
#include "core/ConstStrings.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// On a click, moves the hats' highlight onto this selector, stores the hat index and has the
// avatar reloaded. Start looks the highlight up under the selector's parent by the name
// OutlineHats, so renaming that object breaks the link.
const bool registered = rt::RegisterComponent<HatSetter>("HatSetter")
                            .Base<WardrobeSelector>()
                            .Field("IndexToSet", &HatSetter::IndexToSet)
                            .Field("outlineHat", &HatSetter::outlineHat)
                            .Method("OnClick", &HatSetter::OnClick)
                            .Done();
}

std::string HatSetter::MakeOwnershipKey() const { return ConstStrings::OwnsHatPrefix + std::to_string(IndexToSet); }

void HatSetter::Start() {
    if (rt::Transform* parent = transform().parent())
        if (rt::Transform* outline = parent->Find("OutlineHats"))
            outlineHat = outline->gameObject().GetComponent<OutlineHatController>();
}

void HatSetter::OnClick() {
    // Tests whether a lock icon is assigned, not whether it shows as HatSetterNew does, so hiding
    // the icon alone does not make an unowned hat wearable.
    if (!Owned() && LockedIcon) return;
    if (outlineHat) OutlinePlacement::MoveOnto(outlineHat->gameObject(), gameObject());
    rt::Prefs::SetInt(ConstStrings::CurrHatIndex, IndexToSet);
    ReloadAvatar();
}
