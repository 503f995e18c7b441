// What the outfit and hat selectors share: the avatar they dress, the lock icon shown until the
// item is owned, and the ownership key ("OWNS_CLOTHES_" or "OWNS_HAT_" and the item's name) whose
// presence alone counts.
#pragma once

#include <string>

#include "runtime/scene/Component.h"

class WardrobeSelector : public rt::Component {
public:
    rt::Ref<rt::GameObject> Player;  // its children hold the avatar's LoadCharacter
    rt::Ref<rt::GameObject> LockedIcon;

    bool Owned();
    // Reloads the avatar's look after a choice was stored.
    void ReloadAvatar();

protected:
    // The ownership key of this selector's item, as the shop writes it.
    virtual std::string MakeOwnershipKey() const = 0;
    void HideLockIconWhenOwned();
    bool LockIconShown() const { return LockedIcon && LockedIcon->activeSelf(); }

private:
    std::string ownershipKey_;  // made once: selectors ask every frame
};
