// Removes its object when its death timer runs out, blinking the object's first renderer before.
#pragma once

#include "core/Timer.h"
#include "runtime/scene/Component.h"

class FlashObject;

class DieAfterTime : public rt::Component {
public:
    Timer DeathTimer;
    Timer FlashStartTimer;  // the blinking starts once it has run out
    rt::Ref<FlashObject> flash;

    void Start() override;
    void Update() override;
};
