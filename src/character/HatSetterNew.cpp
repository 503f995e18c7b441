// Hat selectors.
#include "character/HatSetterNew.h"

#include "core/ConstStrings.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// A click on a hat that is owned, or whose lock icon is not shown, stores its index and has the
// avatar reloaded.
const bool registered = rt::RegisterComponent<HatSetterNew>("HatSetterNew")
                            .Base<WardrobeSelector>()
                            .Field("IndexToSet", &HatSetterNew::IndexToSet)
                            .Method("OnClick", &HatSetterNew::OnClick)
                            .Method("Unlock", &HatSetterNew::Unlock)
                            .Done();
}

// HatSetter builds the same key for the same index, so both kinds of selector share ownership.
std::string HatSetterNew::MakeOwnershipKey() const { return ConstStrings::OwnsHatPrefix + std::to_string(IndexToSet); }

// Records no ownership; hiding the icon is enough for OnClick to accept the hat.
void HatSetterNew::Unlock() {
    if (LockedIcon) LockedIcon->SetActive(false);
}

void HatSetterNew::OnClick() {
    if (!Owned() && LockIconShown()) return;
    rt::Prefs::SetInt(ConstStrings::CurrHatIndex, IndexToSet);
    ReloadAvatar();
}
