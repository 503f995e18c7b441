// The audio module's hook into the frame: after LateUpdate it brings every enabled audio source's
// playback to the mixer (gain through its mixer group and fade, pan and position relative to the
// listener), renders the frame when the output is the loopback renderer, and advances playback.
//
// Outputs: the sound device (windowed runs; muted with one log line when none opens), none
// (headless: playback is tracked but nothing sounds) and the loopback renderer, which mixes
// exactly one frame's duration of sound per frame, deterministically, into a 16-bit WAV file
// and/or memory (tests). Both sounding outputs play the same mix (see Mixer.h).
#pragma once

#include "runtime/audio/AudioClip.h"
#include "runtime/scene/Engine.h"

#include <memory>
#include <string>
#include <vector>

namespace rt {

class AudioSource;
class AudioListener;
class AlOutput;
class Mixer;
class WavWriter;

enum class AudioOutputMode { None, Device, Loopback };

class AudioSystem : public System {
public:
    // The output the app picked (see SelectOutput); none until it picks one.
    AudioSystem();
    ~AudioSystem() override;

    // What the run's audio system opens when it is made: the device, none, or the loopback
    // renderer writing to `wavPath` (may be empty for memory only).
    static void SelectOutput(AudioOutputMode mode, std::string wavPath = {});

    // Switches this system's output; sounds playing continue on the new one. False (and muted)
    // when it cannot be opened; the reason is logged.
    bool Open(AudioOutputMode mode, std::string wavPath = {});
    AudioOutputMode mode() const { return mode_; }
    // Loopback: also keep every rendered frame in memory, interleaved left/right.
    void SetCapture(bool on);
    const std::vector<float>& captured() const;
    void ClearCaptured();
    // Ends the recording to a WAV file (later sound is not written); whether all of it reached the
    // file. True when nothing is recorded to a file.
    bool FinishRecording();
    // Samples per second per channel of the loopback renderer.
    static constexpr int kLoopbackRate = 44100;

    void AfterLateUpdate() override;
    static constexpr SystemPlace kPlace = SystemPlace::Audio;

    // Bookkeeping of the components.
    void AddSource(AudioSource* source);
    void RemoveSource(AudioSource* source);
    void AddListener(AudioListener* listener);
    void RemoveListener(AudioListener* listener);
    void AddOneShot(AudioSource& owner, AudioClipPtr clip, float volumeScale);
    void StopOneShots(AudioSource& owner);
    // Sounds the output plays now, fading tails included (0 without an output).
    int soundingCount() const;

private:
    struct OneShot {
        Ref<AudioSource> owner;
        AudioClipPtr clip;
        float volumeScale = 1.f;
        double position = 0.0;
        int voice = -1;
        bool started = false;
    };
    void ReleaseVoice(int& voice);
    int AcquireVoice();

    void RenderLoopback(std::int64_t frames);

    AudioOutputMode mode_ = AudioOutputMode::None;
    std::unique_ptr<Mixer> mixer_;
    std::unique_ptr<AlOutput> device_;  // after the mixer: it stops feeding before the mixer goes
    std::unique_ptr<WavWriter> wav_;
    bool capture_ = false;
    std::vector<float> captured_;
    std::vector<float> renderBuffer_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    std::vector<OneShot> oneShots_;
    std::int64_t renderedFrames_ = 0;  // loopback: stereo frames rendered since opening
    std::int64_t openedAtNanos_ = 0;
    std::int64_t lastSyncedFrame_ = -1;
    bool warnedVoices_ = false;
};

}  // namespace rt
