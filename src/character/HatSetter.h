// A hat selector with the hats' highlight: its lock icon hides once the hat is owned; a click on
// an owned hat (or one never locked) moves the highlight here and wears the hat.
#pragma once

#include <string>

#include "character/WardrobeSelector.h"

class OutlineHatController;

class HatSetter : public WardrobeSelector {
public:
    int IndexToSet = 0;
    rt::Ref<OutlineHatController> outlineHat;

    void Start() override;
    void Update() override { HideLockIconWhenOwned(); }

    void OnClick();

protected:
    std::string MakeOwnershipKey() const override;
};
