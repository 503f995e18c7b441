// The refusal sound of an action the player cannot take, at most once a second of game time.
#pragma once

#include "core/Timer.h"

#include "runtime/audio/AudioClip.h"
#include "runtime/scene/Component.h"

class Audio2DManager : public rt::Component {
public:
    static rt::Ref<Audio2DManager> mInstance;

    rt::AudioClipPtr invalidSound;
    Timer invalidSoundTimer{Timer::TimerType::Scalable, 1.f};

    void Awake() override;

    // The live instance; one is made on a new object when there is none.
    static Audio2DManager* Instance();
    static void PlayInvalidSound();
};
