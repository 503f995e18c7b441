// A sound player on a scene object: one clip at a time with its volume, pitch, stereo pan,
// spatial blend, spread and loop flag, routed to a mixer group. The audio system gives it one
// output voice while it is enabled. What it stops or cuts fades out rather than clicks.
#pragma once

#include "runtime/audio/AudioClip.h"
#include "runtime/audio/AudioMixerGroup.h"
#include "runtime/scene/Component.h"

namespace rt {

class AudioSource : public Component {
public:
    AudioClipPtr clip;
    AudioMixerGroupPtr outputAudioMixerGroup;
    float volume = 1.f;
    float pitch = 1.f;
    float panStereo = 0.f;     // -1 full left to 1 full right (the two-dimensional part)
    float spatialBlend = 0.f;  // 0 plain two-dimensional, 1 fully positional
    float spread = 0.f;        // degrees; widens a positional sound
    // Positional: full level within, falling as minDistance/distance beyond. The default is the
    // game's scale: the camera stands 18 units from the climber and the tower is 24 across.
    float minDistance = 20.f;
    float maxDistance = 500.f; // positional: no further fall beyond
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;

    AudioSource() = default;
    // Copies the scene-set values; a copy is silent until played.
    AudioSource(const AudioSource& other);

    // Starts the clip from its beginning, cutting whatever this source was playing. Does nothing
    // without a clip, on a disabled source or an inactive object.
    void Play();
    // Stops the clip and every one-shot of this source.
    void Stop();
    // Stops at once, while what was heard fades out over `fadeSeconds` of real time; a Play
    // that follows sounds over that fade (a cross-fade).
    void Stop(float fadeSeconds);
    // Takes the level of everything this source plays to `level` (0 to 1) over `seconds` of real
    // time, under its volume; a source faded to 0 plays on unheard. Play leaves the fade as it is.
    void FadeTo(float level, float seconds);
    float fadeLevel() const { return fade_; }
    // Plays a clip once over whatever plays, at volume × volumeScale, without touching `clip`.
    void PlayOneShot(AudioClipPtr oneShot, float volumeScale = 1.f);
    bool isPlaying() const { return playing_; }
    // Seconds into the playing clip (0 when stopped).
    float time() const { return playing_ ? static_cast<float>(playback_.position) : 0.f; }

    void OnEnable() override;
    void OnDisable() override;

    // The audio system's side of a source.
    struct Playback {
        AudioClipPtr clip;       // what Play() started, even if `clip` changes later
        double position = 0.0;   // seconds into it
        bool restart = false;    // the output must start it afresh at `position`
        float stopFade = 0.f;    // seconds over which what the output plays now fades out
        bool outputActive = false;
        int voice = -1;
        int listIndex = -1;
    };
    Playback& playback() { return playback_; }
    void MarkFinished() { playing_ = false; }
    void AdvanceFade(float seconds);

private:
    bool playing_ = false;
    float fade_ = 1.f;
    float fadeTarget_ = 1.f;
    float fadeRate_ = 0.f;  // level per second
    Playback playback_;
};

}  // namespace rt
