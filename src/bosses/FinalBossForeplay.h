// The opening of the final boss scene: a foreboding sound, then the dragon lands with a thud and
// the camera shakes.
#pragma once

#include "runtime/audio/AudioClip.h"
#include "runtime/scene/Component.h"

class FinalBossForeplay : public rt::Component {
public:
    rt::Ref<rt::GameObject> TheCamera;
    rt::Ref<rt::GameObject> TheDragon;
    rt::AudioClipPtr SoundForeplay;
    rt::AudioClipPtr Landing;
    int Timer = 5;  // seconds before the landing

    void Start() override;

private:
    rt::Co StartPlaying();
    void Play(const rt::AudioClipPtr& clip);
};
