// Shows a lava platform's hazard mark (spikes in warning stripes) exactly while the platform is
// hot, so that a hot platform differs by shape and pattern and not only by its red.
#pragma once

#include "runtime/scene/Component.h"

class LavaPlatform;

class HazardMarker : public rt::Component {
public:
    rt::Ref<rt::GameObject> marker;

    void Start() override;
    void Update() override;

private:
    rt::Ref<LavaPlatform> lava_;
};
