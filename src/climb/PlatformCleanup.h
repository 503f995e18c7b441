// A volume below the view that removes the platforms left behind.
#pragma once

#include "runtime/scene/Component.h"

class PlatformCleanup : public rt::Component {
public:
    void OnTriggerEnter(rt::Collider& other) override;
};
