// The software mixer: voices, fades, cubic resampling and the limiter.
#include "runtime/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace rt {
namespace {

// Mixes clips into interleaved stereo. A voice is a handle the caller holds, while the sound it
// plays lives in a slot of its own, so a cut sound can fade out in its slot while the voice
// already plays the next one. AcquireVoice, Start, Set, Stop and ReleaseVoice change this state
// under one mutex. Render takes the same mutex, adds the active slots into blocks of up to 256
// frames through Mix, and passes each sum through the limiter, whose delay and gain carry over
// from block to block.
constexpr int kBlock = 256;
// Below this a clip's first sample starts without a fade in.
constexpr float kQuietStart = 0.002f;
// A time constant, not a full duration: after 4 ms a gain has covered about 63% of the way to its
// target.
constexpr double kGlideSeconds = 0.004;
constexpr double kLimiterLookAhead = 0.0015;
constexpr double kLimiterRelease = 0.08;

// Four-point cubic (Hermite) interpolation between b and c.
inline float Cubic(float a, float b, float c, float d, float t) {
    // The curve passes through b at t = 0 and c at t = 1, and may overshoot between them: 0, 1, 1,
    // 0 at t = 0.5 gives 1.125.
    const float c1 = 0.5f * (c - a);
    const float c2 = a - 2.5f * b + 2.f * c - 0.5f * d;
    const float c3 = 0.5f * (d - a) + 1.5f * (b - c);
    return ((c3 * t + c2) * t + c1) * t + b;
}

// At least one sample, because the fades divide by this count. 0.008 s at 44100 Hz is 352.8, so
// 353.
int Samples(double seconds, int rate) { return std::max(1, static_cast<int>(std::lround(seconds * rate))); }

}  // namespace

// The mean starts full of ones, so the gain starts at 1. The length is at least 2, which leaves
// the delay line at least one frame to wrap around in. At 44100 Hz the window is 66 frames and the
// delay 65.
Mixer::Limiter::Limiter(int rate)
    : length_(std::max(2, Samples(kLimiterLookAhead, rate))),
      release_(static_cast<float>(1.0 - std::exp(-1.0 / (kLimiterRelease * rate)))),
      delay_(2 * static_cast<size_t>(length_ - 1), 0.f),
      minValue_(static_cast<size_t>(length_) + 1, 1.f),
      minIndex_(static_cast<size_t>(length_) + 1, 0),
      meanRing_(static_cast<size_t>(length_), 1.f),
      meanSum_(length_) {}

// Works in place, and the output lags the input by length_ - 1 frames. When a peak leaves the
// delay, each of the length_ minima in the mean was taken with that peak in its window, so their
// mean is no higher than the gain the peak needs.
void Mixer::Limiter::Process(float* stereo, int frames) {
    const int ring = length_ + 1;
    const int delayFrames = length_ - 1;
    for (int i = 0; i < frames; ++i) {
        float& l = stereo[2 * i];
        float& r = stereo[2 * i + 1];
        // One gain from the louder side serves both channels, so limiting does not shift the
        // stereo image.
        const float peak = std::max(std::abs(l), std::abs(r));
        // A peak of 1.782 asks for 0.891 / 1.782 = 0.5.
        const float wanted = peak > kCeiling ? kCeiling / peak : 1.f;
        // Drops to a lower wanted gain at once, but climbs back towards 1 by a small share per
        // frame, with a time constant of 80 ms.
        held_ = std::min(wanted, held_ + (1.f - held_) * release_);
        // The smallest gain wanted over the last length_ frames...
        while (minTail_ != minHead_ && minValue_[static_cast<size_t>((minTail_ + ring - 1) % ring)] >= held_)
            minTail_ = (minTail_ + ring - 1) % ring;
        // Older entries that were no smaller are gone by now, so values rise from head to tail and
        // the head is the window's minimum.
        minValue_[static_cast<size_t>(minTail_)] = held_;
        minIndex_[static_cast<size_t>(minTail_)] = count_;
        // The ring has one slot more than the window, because the new entry goes in before the
        // expired one leaves. The entry just added is inside the window, so the expiry loop stops
        // at it at the latest.
        minTail_ = (minTail_ + 1) % ring;
        while (minIndex_[static_cast<size_t>(minHead_)] <= count_ - length_) minHead_ = (minHead_ + 1) % ring;
        const float windowMin = minValue_[static_cast<size_t>(minHead_)];
        // ...averaged over as many frames: it reaches that gain exactly when the peak, delayed by
        // length_ - 1 frames, is sent, and glides there rather than jumping.
        meanSum_ += windowMin - meanRing_[static_cast<size_t>(meanAt_)];
        meanRing_[static_cast<size_t>(meanAt_)] = windowMin;
        meanAt_ = (meanAt_ + 1) % length_;
        const float gain = static_cast<float>(meanSum_ / length_);
        const float inL = l, inR = r;
        // Read before the new frame is written to the same place: what comes out went in length_ -
        // 1 frames ago.
        l = delay_[static_cast<size_t>(2 * delayAt_)] * gain;
        r = delay_[static_cast<size_t>(2 * delayAt_ + 1)] * gain;
        delay_[static_cast<size_t>(2 * delayAt_)] = inL;
        delay_[static_cast<size_t>(2 * delayAt_ + 1)] = inR;
        delayAt_ = (delayAt_ + 1) % delayFrames;
        // Rounding of the running mean aside, the gain already holds this.
        l = std::clamp(l, -kCeiling, kCeiling);
        r = std::clamp(r, -kCeiling, kCeiling);
        ++count_;
    }
}

// The members are set in declaration order, so glide_ and the limiter are built from the clamped
// rate_, not from the argument.
Mixer::Mixer(int rate)
    : rate_(std::max(rate, 1000)),
      glide_(static_cast<float>(1.0 - std::exp(-1.0 / (kGlideSeconds * rate_)))),
      limiter_(rate_) {
    voiceSound_.fill(-1);
    freeVoices_.reserve(kMaxVoices);
    // Pushed from the highest down, so that voice 0 is handed out first.
    for (int v = kMaxVoices - 1; v >= 0; --v) freeVoices_.push_back(v);
}

int Mixer::AcquireVoice() {
    std::lock_guard lock(mutex_);
    if (freeVoices_.empty()) return -1;
    const int v = freeVoices_.back();
    freeVoices_.pop_back();
    voiceParams_[static_cast<size_t>(v)] = Params{};
    return v;
}

// Call it once for each acquired voice: every call puts the number back on the free list. The
// sound itself goes on as a fading tail without a voice.
void Mixer::ReleaseVoice(int voice) {
    if (voice < 0 || voice >= kMaxVoices) return;
    std::lock_guard lock(mutex_);
    Detach(voice, 0.f);
    freeVoices_.push_back(voice);
}

// The old sound is detached and the parameters are stored before the clip is checked, so a null or
// empty clip still silences the voice.
void Mixer::Start(int voice, AudioClipPtr clip, double offsetSeconds, const Params& params, float fadeOldSeconds) {
    if (voice < 0 || voice >= kMaxVoices) return;
    std::lock_guard lock(mutex_);
    Detach(voice, fadeOldSeconds);
    voiceParams_[static_cast<size_t>(voice)] = params;
    const bool loop = params.loop;
    if (!clip || clip->frames() == 0 || clip->frequency <= 0) return;
    const double frames = static_cast<double>(clip->frames());
    double position = std::max(0.0, offsetSeconds) * clip->frequency;
    if (position >= frames) {
        if (!loop) return;
        // A looping clip of 3 s started at 7 s begins at 1 s; one that does not loop has already
        // ended and plays nothing.
        position = std::fmod(position, frames);
    }
    const int index = TakeSound();
    if (index < 0) return;
    Sound& s = sounds_[static_cast<size_t>(index)];
    const Params& p = voiceParams_[static_cast<size_t>(voice)];
    s = Sound{};
    s.clip = std::move(clip);
    s.active = true;
    s.voice = voice;
    s.position = position;
    s.loop = loop;
    // A 22050 Hz clip in a 44100 Hz mix advances half a clip frame per output frame. The pitch
    // clamp keeps the step above zero, so a position moves forwards.
    s.baseStep = static_cast<double>(s.clip->frequency) / rate_;
    s.step = s.baseStep * std::clamp(p.pitch, 0.01f, 8.f);
    s.gainL = s.targetL = p.left;
    s.gainR = s.targetR = p.right;
    // Without a fade in, a clip that begins near silence keeps its attack. Each channel has to be
    // quiet, and the start must be the clip's first frame.
    bool quietStart = position == 0.0;
    for (int c = 0; c < s.clip->channels; ++c) quietStart = quietStart && std::abs(s.clip->Sample(0, c)) < kQuietStart;
    if (!quietStart) {
        s.envelope = 0.f;
        s.envelopeLeft = Samples(kDeclickSeconds, rate_);
        s.envelopeStep = 1.f / static_cast<float>(s.envelopeLeft);
    }
    voiceSound_[static_cast<size_t>(voice)] = index;
}

void Mixer::Stop(int voice, float fadeSeconds) {
    if (voice < 0 || voice >= kMaxVoices) return;
    std::lock_guard lock(mutex_);
    Detach(voice, fadeSeconds);
}

// Reaches the sound the voice plays now. A tail has lost its voice, so it keeps the gains, pitch
// and loop it was cut with.
void Mixer::Set(int voice, const Params& params) {
    if (voice < 0 || voice >= kMaxVoices) return;
    std::lock_guard lock(mutex_);
    voiceParams_[static_cast<size_t>(voice)] = params;
    const int index = voiceSound_[static_cast<size_t>(voice)];
    if (index < 0) return;
    Sound& s = sounds_[static_cast<size_t>(index)];
    s.targetL = params.left;
    s.targetR = params.right;
    s.step = s.baseStep * std::clamp(params.pitch, 0.01f, 8.f);
    s.loop = params.loop;
}

int Mixer::soundingCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(sounds_.begin(), sounds_.end(), [](const Sound& s) { return s.active; }));
}

// At most kMaxVoices slots belong to voices, so when all are active at least 64 are tails and one
// can be taken. A tail has no voice, so no voice is left pointing at the reused slot.
int Mixer::TakeSound() {
    int quietest = -1;
    for (int i = 0; i < kMaxSounds; ++i) {
        const Sound& s = sounds_[static_cast<size_t>(i)];
        if (!s.active) return i;
        if (s.releasing && (quietest < 0 || s.envelope < sounds_[static_cast<size_t>(quietest)].envelope)) quietest = i;
    }
    // Every slot sounds: the tail closest to its end gives way.
    return quietest;
}

// The caller holds the mutex, which is not recursive. Does nothing for a voice that plays nothing.
void Mixer::Detach(int voice, float fadeSeconds) {
    int& index = voiceSound_[static_cast<size_t>(voice)];
    if (index < 0) return;
    Sound& s = sounds_[static_cast<size_t>(index)];
    s.voice = -1;
    Release(s, fadeSeconds);
    index = -1;
}

void Mixer::Release(Sound& s, float fadeSeconds) {
    if (!s.active) return;
    const int n = Samples(std::max(fadeSeconds, kDeclickSeconds), rate_);
    s.releasing = true;
    s.envelopeLeft = n;
    // Falls from the present level, so a sound cut halfway through its fade in goes from 0.5 to 0
    // without first jumping to 1.
    s.envelopeStep = -s.envelope / static_cast<float>(n);
}

// Adds to `out` rather than overwriting it, and expects s.position to lie inside the clip, which
// Start and the wrap at the end of each pass keep true.
void Mixer::Mix(Sound& s, float* out, int frames) {
    const AudioClip& clip = *s.clip;
    const std::int16_t* pcm = clip.pcm.data();
    const auto length = static_cast<std::int64_t>(clip.frames());
    const int channels = clip.channels;
    const bool stereo = channels == 2;
    // Neighbours beyond the ends wrap around in a loop and are silence otherwise, so a loop's seam
    // is interpolated like its middle.
    auto at = [&](std::int64_t i, int c) -> float {
        if (i < 0 || i >= length) {
            if (!s.loop) return 0.f;
            i = ((i % length) + length) % length;
        }
        return static_cast<float>(pcm[i * channels + c]);
    };
    const float scale = 1.f / AudioClip::kFullScale;
    for (int f = 0; f < frames;) {
        // Most sounds are clips at the output's rate, at rest: those are straight copies.
        if (s.envelopeLeft == 0 && s.gainL == s.targetL && s.gainR == s.targetR && s.step == 1.0 &&
            s.position == std::floor(s.position)) {
            const auto i0 = static_cast<std::int64_t>(s.position);
            // Stops at the block's end or the clip's end, whichever is first. With 100 frames left
            // in a loop and 256 wanted, it copies 100, wraps, and copies 156.
            const int n = static_cast<int>(std::min<std::int64_t>(frames - f, length - i0));
            const float gl = s.envelope * scale * (stereo ? std::min(s.gainL, 1.f) : s.gainL);
            const float gr = s.envelope * scale * (stereo ? std::min(s.gainR, 1.f) : s.gainR);
            const std::int16_t* p = pcm + i0 * channels;
            float* o = out + 2 * f;
            if (stereo) {
                for (int k = 0; k < n; ++k) {
                    o[2 * k] += static_cast<float>(p[2 * k]) * gl;
                    o[2 * k + 1] += static_cast<float>(p[2 * k + 1]) * gr;
                }
            } else {
                for (int k = 0; k < n; ++k) {
                    const auto v = static_cast<float>(p[k]);
                    o[2 * k] += v * gl;
                    o[2 * k + 1] += v * gr;
                }
            }
            f += n;
            s.position += n;
            if (s.position >= static_cast<double>(length)) {
                if (!s.loop) {
                    s.active = false;
                    break;
                }
                s.position -= static_cast<double>(length);
            }
            continue;
        }
        if (s.envelopeLeft > 0) {
            s.envelope += s.envelopeStep;
            if (--s.envelopeLeft == 0) {
                if (s.releasing) {
                    s.active = false;
                    break;
                }
                // Set exactly, since the summed steps may miss 1 by rounding.
                s.envelope = 1.f;
            }
        }
        s.gainL += (s.targetL - s.gainL) * glide_;
        s.gainR += (s.targetR - s.gainR) * glide_;
        // The glide alone only nears its target; the snap makes them equal, which the straight
        // copy above requires.
        if (std::abs(s.targetL - s.gainL) < 1e-5f) s.gainL = s.targetL;
        if (std::abs(s.targetR - s.gainR) < 1e-5f) s.gainR = s.targetR;
        const auto i = static_cast<std::int64_t>(s.position);
        const auto t = static_cast<float>(s.position - static_cast<double>(i));
        float left, right;
        if (t == 0.f) {
            left = static_cast<float>(pcm[i * channels]);
            right = stereo ? static_cast<float>(pcm[i * channels + 1]) : left;
        } else if (i >= 1 && i + 2 < length) {
            const std::int16_t* p = pcm + (i - 1) * channels;
            left = Cubic(p[0], p[channels], p[2 * channels], p[3 * channels], t);
            right = stereo ? Cubic(p[1], p[channels + 1], p[2 * channels + 1], p[3 * channels + 1], t) : left;
        } else {
            left = Cubic(at(i - 1, 0), at(i, 0), at(i + 1, 0), at(i + 2, 0), t);
            right = stereo ? Cubic(at(i - 1, 1), at(i, 1), at(i + 1, 1), at(i + 2, 1), t) : left;
        }
        const float level = s.envelope * scale;
        // A stereo clip keeps its image: the pan only turns a side down.
        out[2 * f] += left * level * (stereo ? std::min(s.gainL, 1.f) : s.gainL);
        out[2 * f + 1] += right * level * (stereo ? std::min(s.gainR, 1.f) : s.gainR);
        ++f;
        s.position += s.step;
        if (s.position >= static_cast<double>(length)) {
            if (!s.loop) {
                s.active = false;
                break;
            }
            // A remainder, not one subtraction: a step can be longer than a tiny loop. In a loop
            // of 3 frames, position 10 becomes 1.
            s.position = std::fmod(s.position, static_cast<double>(length));
        }
    }
    // Unlinks the voice so that a later Set or Stop does not touch the ended slot. The voice stays
    // acquired until ReleaseVoice.
    if (!s.active) {
        s.clip.reset();
        if (s.voice >= 0) voiceSound_[static_cast<size_t>(s.voice)] = -1;
        s.voice = -1;
    }
}

// The lock covers the whole call, so a Start or Set from another thread lands between two calls. A
// request for 600 frames is mixed as 256, 256 and 88.
void Mixer::Render(float* out, int frames) {
    std::lock_guard lock(mutex_);
    for (int done = 0; done < frames;) {
        const int n = std::min(kBlock, frames - done);
        float* block = out + 2 * static_cast<std::ptrdiff_t>(done);
        std::fill(block, block + 2 * n, 0.f);
        for (Sound& s : sounds_)
            if (s.active) Mix(s, block, n);
        limiter_.Process(block, n);
        done += n;
    }
}

}  // namespace rt
