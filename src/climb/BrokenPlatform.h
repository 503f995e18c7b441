// A platform that breaks after a number of landings, playing its break clip, then vanishes.
#pragma once

#include "climb/BasicPlatform.h"

#include <string>

namespace rt {
class Animation;
}

class BrokenPlatform : public BasicPlatform {
public:
    int NumberOfJumps = 1;
    int currNumJumps = 0;
    std::string BreakSound;
    rt::Ref<rt::Animation> toeffect;

protected:
    void DoEvent(rt::GameObject& player) override;

private:
    rt::Co WaitToDie();
};
