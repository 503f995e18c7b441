// A coin dropped along the tower: collected on contact with the avatar, and at rest (then soon
// gone, blinking) where it touches a platform.
#pragma once

#include <string>

#include "runtime/scene/Component.h"

namespace rt {
class Renderer;
}

class Coin : public rt::Component {
public:
    std::string SoundToPlay;  // the pick-up effect's name
    float Worth = 10.f;
    rt::Ref<rt::GameObject> coinGetParticle;   // template of the pick-up effect
    rt::Ref<rt::GameObject> mCoinGetParticle;  // its clone
    rt::Ref<rt::Renderer> renderComponent;     // the first renderer among the coin's children

    void Start() override;
    void OnTriggerEnter(rt::Collider& other) override;
    // Rests where it touched the platform, and lets its timed death begin.
    void HitPlat();

private:
    rt::Co DestroyParticle();
};
