// The highlight of the hat selectors: sits on the selector named "Hat" followed by the stored hat
// index plus one ("Hat1" when none is stored), placed when enabled.
#pragma once

#include "runtime/scene/Component.h"

class OutlineHatController : public rt::Component {
public:
    void OnEnable() override { LoadHat(); }

    void LoadHat();
};
