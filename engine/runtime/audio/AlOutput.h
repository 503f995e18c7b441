// The OpenAL Soft side of the audio module (private to it): a device or loopback context, a pool
// of AL sources used as voices, clip buffers, and the loopback renderer's WAV and memory sinks.
#pragma once

#include "runtime/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rt {

class AlOutput {
public:
    struct VoiceParams {
        float gain = 1.f;
        float pitch = 1.f;
        float x = 0.f, y = 0.f, z = -1.f;  // listener-relative, OpenAL axes
        float radius = 0.f;
    };

    // The default sound device; null with `error` set when none opens.
    static std::unique_ptr<AlOutput> OpenDevice(std::string& error);
    // The loopback renderer at `rate`; a non-empty `wavPath` receives 16-bit stereo PCM.
    static std::unique_ptr<AlOutput> OpenLoopback(int rate, const std::string& wavPath, std::string& error);
    ~AlOutput();

    // A free voice, or -1 when the device has none left.
    int AcquireVoice();
    void ReleaseVoice(int voice);
    void Start(int voice, const AudioClipPtr& clip, double offsetSeconds, bool loop);
    void Stop(int voice);
    void Set(int voice, const VoiceParams& params);

    // Loopback only: mixes `frames` stereo frames into the sinks.
    void Render(std::int64_t frames);
    void SetCapture(bool on) { capture_ = on; }
    const std::vector<float>& captured() const { return captured_; }
    void ClearCaptured() { captured_.clear(); }
    // Loopback: closes the WAV file; whether all of it was written (true when there is none).
    bool FinishRecording();

private:
    struct Impl;
    AlOutput();
    std::unique_ptr<Impl> impl_;
    bool capture_ = false;
    std::vector<float> captured_;
};

}  // namespace rt
