// The dragon's head as a platform: the avatar bounces on it like on any platform, and each bounce
// takes Damage from the dragon's health. The dragon's states switch it on while the head is out.
#pragma once

#include "climb/BasicPlatform.h"

class Dragon;
class DragonHeadTarget;

class DragonHead : public BasicPlatform {
public:
    int Damage = 10;
    rt::Ref<Dragon> dragon;  // not used by the code
    rt::Ref<DragonHeadTarget> target;

protected:
    void DoEvent(rt::GameObject& player) override;
};
