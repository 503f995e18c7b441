// Gives a bolt renderer's material a seed of its own under the float property "_StartSeed", which
// the lightning shader shapes the bolt's zigzag from, and draws a new one every flickerInterval
// while the renderer is shown, so that the bolt flickers.
#pragma once

#include "runtime/scene/Component.h"

#include <cstdint>

namespace rt {
class Renderer;
}

class LightningBolt : public rt::Component {
public:
    float flickerInterval = 0.05f;  // seconds of game time between two zigzags

    void Start() override;
    void Update() override;

private:
    float NextSeed();

    rt::Ref<rt::Renderer> renderer_;
    std::uint32_t state_ = 0;  // the flicker's own numbers, so it takes none from the game's
    float sinceSeed_ = 0.f;
};
