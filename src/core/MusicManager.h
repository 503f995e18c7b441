// Keeps one background-music source alive across scene loads; a later scene's music manager
// hands its clip to the surviving one and removes itself. Music never cuts: a new clip
// cross-fades with the old, a scene without music fades it out, and the music follows the
// screen's fades to and from black.
#pragma once

#include "runtime/audio/AudioSource.h"
#include "runtime/scene/Component.h"

class MusicManager : public rt::Component {
public:
    static rt::Ref<MusicManager> mInstance;

    rt::Ref<rt::AudioSource> _source;
    rt::AudioClipPtr defaultMusic;

    // How long the old clip fades out and the new one in when the music changes.
    static constexpr float kCrossFadeSeconds = 0.6f;
    // How long music that plays unheard (after a fade to black) takes to come back.
    static constexpr float kFadeInSeconds = 1.f;

    void Awake() override;

    // The live music manager, or null.
    static MusicManager* Instance();
    // Stops the music, puts `mus` on the source and starts it, the old clip fading out under the
    // new one; the loop flag stays as it is.
    void PlayNewMusic(rt::AudioClipPtr mus);
    // Takes the music's level to `level` (0: silent, it plays on unheard; 1: full) over `seconds`.
    void FadeMusic(float level, float seconds);

private:
    void CrossFadeTo(rt::AudioClipPtr clip);
};
