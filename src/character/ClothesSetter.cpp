// Outfit selectors with a highlight.
#include "character/ClothesSetter.h"

#include "character/OutlineClothesController.h"
#include "core/ConstStrings.h"
#include "runtime/log/Log.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Connects an outfit's ownership, its lock icon and the stored choice. Start finds the highlight
// controller and unlocks an owned outfit; OnClick stores the choice first, then updates the
// highlight and reloads the avatar.
const bool registered = rt::RegisterComponent<ClothesSetter>("ClothesSetter")
                            .Base<WardrobeSelector>()
                            .Field("ClothesName", &ClothesSetter::ClothesName)
                            .Field("outlineClothes", &ClothesSetter::outlineClothes)
                            .Method("OnClick", &ClothesSetter::OnClick)
                            .Method("Unlock", &ClothesSetter::Unlock)
                            .Done();
}

std::string ClothesSetter::MakeOwnershipKey() const { return ConstStrings::OwnsClothesPrefix + ClothesName; }

void ClothesSetter::Start() {
    // The controller is looked for under this selector's parent; if it is not there, the field
    // keeps the value it had.
    if (rt::Transform* parent = transform().parent())
        if (rt::Transform* outline = parent->Find("OutlineClothes"))
            outlineClothes = outline->gameObject().GetComponent<OutlineClothesController>();
    if (Owned()) Unlock();
}

void ClothesSetter::Unlock() {
    // Makes a repeated call harmless once the icon is gone.
    if (!LockedIcon) return;
    LockedIcon->SetActive(false);
    rt::Destroy(LockedIcon.get());
}

void ClothesSetter::OnClick() {
    // Only an outfit that is not owned and still has its icon is refused; a selector without an
    // icon can be worn without being owned.
    if (!Owned() && LockedIcon) return;
    rt::Prefs::SetString(ConstStrings::CurrOutFitName, ClothesName);
    rt::Prefs::SetString(ConstStrings::CurrOutFitGameObject, gameObject().name);
    rt::Log::Info(rt::Prefs::GetString(ConstStrings::CurrOutFitName));
    if (outlineClothes) outlineClothes->LoadOutfit();
    ReloadAvatar();
}
