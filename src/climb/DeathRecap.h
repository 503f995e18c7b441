// The end screen's line on what ended the run and at what height ("A falling rock knocked you
// off at 123.4 ft"), on the label of its object, written as the screen shows.
#pragma once

#include "runtime/scene/Component.h"

class DeathRecap : public rt::Component {
public:
    void OnEnable() override;
};
