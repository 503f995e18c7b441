// Keeps one background-music source alive across scene loads; a later scene's music manager
// hands its clip to the surviving one and removes itself.
#pragma once

#include "runtime/audio/AudioSource.h"
#include "runtime/scene/Component.h"

class MusicManager : public rt::Component {
public:
    static rt::Ref<MusicManager> mInstance;

    rt::Ref<rt::AudioSource> _source;
    rt::AudioClipPtr defaultMusic;

    void Awake() override;

    // The live music manager, or null.
    static MusicManager* Instance();
    // Stops the music, puts `mus` on the source and starts it; the loop flag stays as it is.
    void PlayNewMusic(rt::AudioClipPtr mus);
};
