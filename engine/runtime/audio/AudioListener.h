// The ears of the scene (on the main camera): positional sounds are heard from its place and facing.
#pragma once

#include "runtime/scene/Component.h"

namespace rt {

class AudioListener : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace rt
