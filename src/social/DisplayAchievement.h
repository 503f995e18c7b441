// Keeps the achievement manager in being from the first frame of its scene on; shows nothing yet.
#pragma once

#include "runtime/scene/Component.h"

class DisplayAchievement : public rt::Component {
public:
    void Update() override;
};
