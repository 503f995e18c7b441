// Removes its object one second (game time) after its first frame: for one-shot effects.
#pragma once

#include "runtime/scene/Component.h"

class ParticleDestroyScript : public rt::Component {
public:
    void Start() override;

private:
    rt::Co DestroyLater();
};
