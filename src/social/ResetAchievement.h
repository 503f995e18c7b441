// The reset-achievements button's target; a click does nothing, as no achievement is stored as earned.
#pragma once

#include "runtime/scene/Component.h"

class ResetAchievement : public rt::Component {
public:
    void OnClick() {}
};
