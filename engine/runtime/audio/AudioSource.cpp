// AudioSource: the logical playback state; the audio system turns it into sound each frame.
#include "runtime/audio/AudioSource.h"

#include "runtime/audio/AudioSystem.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/TypeRegistry.h"


namespace rt {
namespace {
// Keeps what each source is meant to be playing and leaves the sound to the audio system. Play and
// Stop change the flags, position and fade time in playback_, which the system's sync reads once a
// frame and applies to a mixer voice; one-shots go to a list the system holds. A source takes part
// in that sync only between OnEnable and OnDisable. The registrations here make the assets, fields
// and methods reachable by name.
const bool registered = RegisterAsset<AudioClip>("AudioClip", [](std::string_view n) { return AudioClip::FindForScene(n); }) &&
                        RegisterAsset<AudioMixerGroup>("AudioMixerGroup",
                                                       [](std::string_view n) -> std::shared_ptr<const AudioMixerGroup> {
                                                           return AudioMixerGroup::Find(n);
                                                       }) &&
                        RegisterComponent<AudioSource>("AudioSource")
                            .Field("clip", &AudioSource::clip)
                            .Field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup)
                            .Field("volume", &AudioSource::volume)
                            .Field("pitch", &AudioSource::pitch)
                            .Field("panStereo", &AudioSource::panStereo)
                            .Field("spatialBlend", &AudioSource::spatialBlend)
                            .Field("spread", &AudioSource::spread)
                            .Field("minDistance", &AudioSource::minDistance)
                            .Field("maxDistance", &AudioSource::maxDistance)
                            .Field("loop", &AudioSource::loop)
                            .Field("playOnAwake", &AudioSource::playOnAwake)
                            .Field("mute", &AudioSource::mute)
                            .Method("Play", &AudioSource::Play)
                            .Method("Stop", static_cast<void (AudioSource::*)()>(&AudioSource::Stop))
                            .Done();
}  // namespace

// Playback and fade state keep their defaults. Copying the list index or voice would make the copy
// claim the original's slot in the audio system.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o),
      clip(o.clip),
      outputAudioMixerGroup(o.outputAudioMixerGroup),
      volume(o.volume),
      pitch(o.pitch),
      panStereo(o.panStereo),
      spatialBlend(o.spatialBlend),
      spread(o.spread),
      minDistance(o.minDistance),
      maxDistance(o.maxDistance),
      loop(o.loop),
      playOnAwake(o.playOnAwake),
      mute(o.mute) {}

void AudioSource::Play() {
    // Enabled on an active object is enough: a sibling's Awake may start it before its OnEnable.
    if (!clip || !enabled() || !gameObject().activeInHierarchy() || gameObject().isPrototype()) return;
    playback_.clip = clip;
    playback_.position = 0.0;
    // stopFade is left alone on purpose of order: after Stop(2) and Play in the same frame, the
    // sync passes the 2 seconds to the mixer together with the new start, which gives the
    // cross-fade.
    playback_.restart = true;
    playing_ = true;
}

void AudioSource::Stop() { Stop(0.f); }

// The source keeps its voice: the next sync finds playing_ false while the output is still active
// and stops the voice with stopFade. One-shots give up their voices right here and do not get
// fadeSeconds.
void AudioSource::Stop(float fadeSeconds) {
    playing_ = false;
    playback_.position = 0.0;
    playback_.restart = false;
    playback_.stopFade = std::max(0.f, fadeSeconds);
    if (auto* audio = Engine::Get().FindSystem<AudioSystem>()) audio->StopOneShots(*this);
}

void AudioSource::FadeTo(float level, float seconds) {
    fadeTarget_ = std::clamp(level, 0.f, 1.f);
    if (seconds <= 0.f) {
        fade_ = fadeTarget_;
        fadeRate_ = 0.f;
        return;
    }
    // The rate is measured from the current level, so a call in the middle of a fade continues
    // without a jump; going from 1 to 0.25 over 3 seconds gives 0.25 per second.
    fadeRate_ = std::abs(fadeTarget_ - fade_) / seconds;
}

void AudioSource::AdvanceFade(float seconds) {
    if (fade_ == fadeTarget_) return;
    const float step = fadeRate_ * seconds;
    // The min and max land exactly on the target, which is what lets the equality test above end
    // the fade.
    fade_ = fade_ < fadeTarget_ ? std::min(fadeTarget_, fade_ + step) : std::max(fadeTarget_, fade_ - step);
}

// Stricter than Play, which accepts a source before its OnEnable: the sync drops one-shots whose
// owner is not active and enabled.
void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    Engine::Get().GetSystem<AudioSystem>().AddOneShot(*this, std::move(oneShot), volumeScale);
}

void AudioSource::OnEnable() {
    Engine::Get().GetSystem<AudioSystem>().AddSource(this);
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    // Stop comes first so that the one-shots go too; RemoveSource then releases the source's own
    // voice.
    Stop();
    if (auto* audio = Engine::Get().FindSystem<AudioSystem>()) audio->RemoveSource(this);
}

}  // namespace rt
