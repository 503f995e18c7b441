// Ownership and reloading for the wardrobe's selectors.
#include "character/WardrobeSelector.h"

#include "character/LoadCharacter.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TypeRegistry.h"

namespace {
// Answers whether an item is owned by looking for its preference key, and hides the lock icon on
// that answer. Derived selectors supply the key through MakeOwnershipKey.
const bool registered = rt::RegisterComponent<WardrobeSelector>("WardrobeSelector")
                            .Field("Player", &WardrobeSelector::Player)
                            .Field("LockedIcon", &WardrobeSelector::LockedIcon)
                            .Done();
}

bool WardrobeSelector::Owned() {
    // An empty string means not made yet. Once made, the key stays, even if the item's name
    // changes.
    if (ownershipKey_.empty()) ownershipKey_ = MakeOwnershipKey();
    return rt::Prefs::HasKey(ownershipKey_);
}

void WardrobeSelector::ReloadAvatar() { LoadCharacter::ReloadAvatar(Player.get(), "Selector '" + gameObject().name + "'"); }

void WardrobeSelector::HideLockIconWhenOwned() {
    // LockIconShown goes first: it guards the pointer and spares the preference lookup once the
    // icon is hidden.
    if (LockIconShown() && Owned()) LockedIcon->SetActive(false);
}
