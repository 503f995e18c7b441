// A volume that heats every lava platform that enters it.
#pragma once

#include "runtime/scene/Component.h"

class TriggerSetLavaPlatform : public rt::Component {
public:
    void OnTriggerEnter(rt::Collider& other) override;
};
