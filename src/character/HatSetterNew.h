// A hat selector without a highlight: its lock icon hides once the hat is owned or when the hat
// purchase unlocks it; a click on a hat whose lock is not shown wears it.
#pragma once

#include <string>

#include "character/WardrobeSelector.h"

class HatSetterNew : public WardrobeSelector {
public:
    int IndexToSet = 0;

    void Update() override { HideLockIconWhenOwned(); }

    void OnClick();
    // Hides the lock icon (the hat was bought).
    void Unlock();

protected:
    std::string MakeOwnershipKey() const override;
};
