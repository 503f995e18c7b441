// Sets the device up for play before the first frame: 60 frames per second, and the screen
// never dims or sleeps while the game runs.
#pragma once

#include "runtime/scene/Component.h"

class mobileDeviceSettings : public rt::Component {
public:
    void Start() override;
};
