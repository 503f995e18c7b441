// The highlight of the outfit selectors: sits on the selector named by "CURR_OUTFIT_GAMEOBJECT"
// ("MaleClothes1" or "FemaleClothes1" when none is stored), placed when enabled and after each
// outfit chosen.
#pragma once

#include "runtime/scene/Component.h"

class OutlineClothesController : public rt::Component {
public:
    void OnEnable() override { LoadOutfit(); }

    void LoadOutfit();
};
