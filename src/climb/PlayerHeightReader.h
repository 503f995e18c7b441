// Publishes the greatest height the avatar has reached in this scene.
#pragma once

#include "runtime/scene/Component.h"

class PlayerHeightReader : public rt::Component {
public:
    rt::Ref<rt::GameObject> Player;  // the avatar

    static float PlayerMaxHeight() { return s_PlayerMaxHeight; }

    void Awake() override;
    void Update() override;

private:
    static inline float s_PlayerMaxHeight = 0.f;
};
