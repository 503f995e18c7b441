// The close button of a first-time tutorial panel.
#pragma once

#include "runtime/scene/Component.h"

class DeactivateTutorialPanel : public rt::Component {
public:
    void OnClick();
};
