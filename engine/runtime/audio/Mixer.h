// The software mixer of the audio module (private to it): clips played on voices, resampled,
// panned and summed into stereo, then held under full scale by a look-ahead limiter.
//
// Nothing it plays starts or ends with a step: a stopped or cut sound fades out over a few
// milliseconds on its own (the voice is free for the next sound at once), a sound started
// part-way through its clip or on a clip that does not begin at silence fades in, and gain
// changes glide. Every method may be called from any thread; rendering holds the lock for one
// block.
#pragma once

#include "runtime/audio/AudioClip.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

namespace rt {

class Mixer {
public:
    struct Params {
        float left = 1.f;   // gain of the left channel
        float right = 1.f;
        float pitch = 1.f;  // playback speed factor
        bool loop = false;
    };
    static constexpr int kMaxVoices = 128;
    // The fade that keeps a stop or a cut from clicking.
    static constexpr float kDeclickSeconds = 0.008f;
    // The limiter's ceiling: the mix never goes above it.
    static constexpr float kCeiling = 0.891f;  // -1 dBFS

    explicit Mixer(int rate);
    int rate() const { return rate_; }

    // A free voice, or -1 when none is left.
    int AcquireVoice();
    // What the voice plays fades out; the voice is free again.
    void ReleaseVoice(int voice);
    // Plays `clip` on the voice from `offsetSeconds` with `params`; what it played before fades out
    // over `fadeOldSeconds` (at least the declick fade), as it was set.
    void Start(int voice, AudioClipPtr clip, double offsetSeconds, const Params& params, float fadeOldSeconds = 0.f);
    // What the voice plays fades out over `fadeSeconds` (at least the declick fade).
    void Stop(int voice, float fadeSeconds = 0.f);
    void Set(int voice, const Params& params);

    // Writes the next `frames` stereo frames of the mix into `out`, interleaved left/right.
    void Render(float* out, int frames);
    // Sounds still heard: playing or fading out.
    int soundingCount() const;

private:
    struct Sound {
        AudioClipPtr clip;
        double position = 0.0;  // frames into the clip
        double baseStep = 1.0;  // clip frames per output frame at pitch 1
        double step = 1.0;
        bool loop = false;
        float gainL = 0.f, gainR = 0.f;      // now
        float targetL = 0.f, targetR = 0.f;  // where the gains glide to
        float envelope = 1.f;                // fade in or out
        float envelopeStep = 0.f;
        int envelopeLeft = 0;
        bool releasing = false;  // ends when its fade out is done
        int voice = -1;
        bool active = false;
    };
    static constexpr int kMaxSounds = kMaxVoices + 64;  // room for the fading tails

    int TakeSound();
    void Detach(int voice, float fadeSeconds);
    void Release(Sound& s, float fadeSeconds);
    void Mix(Sound& s, float* out, int frames);

    // Keeps the summed signal under kCeiling: a gain that falls over the look-ahead before a
    // peak arrives, so the peak is met at the ceiling without a hard clip, and recovers slowly.
    class Limiter {
    public:
        explicit Limiter(int rate);
        void Process(float* stereo, int frames);

    private:
        int length_;
        float release_;
        float held_ = 1.f;
        std::int64_t count_ = 0;
        std::vector<float> delay_;  // the signal, length_ - 1 frames back
        int delayAt_ = 0;
        std::vector<float> minValue_;  // sliding minimum of the wanted gain: a monotonic queue
        std::vector<std::int64_t> minIndex_;
        int minHead_ = 0, minTail_ = 0;
        std::vector<float> meanRing_;  // running mean of that minimum: the gain's glide
        int meanAt_ = 0;
        double meanSum_ = 0.0;
    };

    mutable std::mutex mutex_;
    int rate_;
    float glide_;  // per-sample share of the way to a gain's target
    std::array<Sound, kMaxSounds> sounds_;
    std::array<int, kMaxVoices> voiceSound_;
    std::array<Params, kMaxVoices> voiceParams_;
    std::vector<int> freeVoices_;
    Limiter limiter_;
};

}  // namespace rt
