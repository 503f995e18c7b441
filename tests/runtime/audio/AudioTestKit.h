// Helpers for sound tests: an engine whose audio renders to memory through the loopback renderer,
// test tones, and levels measured over windows of frames.
#pragma once

#include "runtime/audio/AudioClip.h"
#include "runtime/audio/AudioSystem.h"
#include "runtime/scene/Engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace audiotest {

constexpr int kFramesPer60 = rt::AudioSystem::kLoopbackRate / 60;  // 735 stereo frames per 1/60 s

// A sine tone of `seconds` at `hz`, amplitude `level`.
inline rt::AudioClipPtr Tone(const std::string& name, float seconds, float hz = 440.f, float level = 0.8f,
                             int rate = 44100) {
    std::vector<float> s(static_cast<size_t>(seconds * static_cast<float>(rate)));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = level * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate));
    return rt::AudioClip::Create(name, rate, std::move(s));
}

// Root mean square of the rendered output over game frames [from, to) (1/60 s each);
// channel 0 left, 1 right, -1 both.
inline double Rms(const std::vector<float>& captured, int fromFrame, int toFrame, int channel = -1) {
    const size_t begin = static_cast<size_t>(fromFrame) * kFramesPer60;
    const size_t end = std::min(captured.size() / 2, static_cast<size_t>(toFrame) * kFramesPer60);
    double sum = 0.0;
    size_t n = 0;
    for (size_t f = begin; f < end; ++f)
        for (int c = 0; c < 2; ++c)
            if (channel < 0 || channel == c) {
                const double v = captured[2 * f + static_cast<size_t>(c)];
                sum += v * v;
                ++n;
            }
    return n ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
}

// Zero crossings per second of the left channel over frames [from, to): twice the frequency of a tone.
inline double Crossings(const std::vector<float>& captured, int fromFrame, int toFrame) {
    const size_t begin = static_cast<size_t>(fromFrame) * kFramesPer60;
    const size_t end = std::min(captured.size() / 2, static_cast<size_t>(toFrame) * kFramesPer60);
    int crossings = 0;
    for (size_t f = begin + 1; f < end; ++f)
        if ((captured[2 * f] >= 0.f) != (captured[2 * (f - 1)] >= 0.f)) ++crossings;
    return crossings * static_cast<double>(rt::AudioSystem::kLoopbackRate) / static_cast<double>(end - begin);
}

// Amplitude of the `hz` component of one channel (0 left, 1 right) over frames [from, to) (a
// Goertzel filter over a Hann window): tells two tones in one mix apart.
inline double ToneLevel(const std::vector<float>& captured, int fromFrame, int toFrame, double hz, int channel = 0) {
    const size_t begin = static_cast<size_t>(fromFrame) * kFramesPer60;
    const size_t end = std::min(captured.size() / 2, static_cast<size_t>(toFrame) * kFramesPer60);
    if (end <= begin) return 0.0;
    const double w = 2.0 * std::numbers::pi * hz / rt::AudioSystem::kLoopbackRate;
    const double c = 2.0 * std::cos(w);
    const double n = static_cast<double>(end - begin);
    double s1 = 0.0, s2 = 0.0;
    for (size_t f = begin; f < end; ++f) {
        const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(f - begin) / n);
        const double s0 = hann * captured[2 * f + static_cast<size_t>(channel)] + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    return 4.0 * std::sqrt(std::max(power, 0.0)) / n;  // the window's mean is one half
}

// Largest change between neighbouring samples of the left channel over frames [from, to): a click
// shows as a step far above what the sound itself moves in a sample.
inline double LargestStep(const std::vector<float>& captured, int fromFrame, int toFrame) {
    const size_t begin = std::max<size_t>(1, static_cast<size_t>(fromFrame) * kFramesPer60);
    const size_t end = std::min(captured.size() / 2, static_cast<size_t>(toFrame) * kFramesPer60);
    double m = 0.0;
    for (size_t f = begin; f < end; ++f) m = std::max(m, static_cast<double>(std::abs(captured[2 * f] - captured[2 * f - 2])));
    return m;
}

constexpr double kAudible = 0.05;
constexpr double kSilent = 1e-4;

// An engine whose audio is rendered to memory, frame by frame.
class LoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        audio = &engine.GetSystem<rt::AudioSystem>();
        ASSERT_TRUE(audio->Open(rt::AudioOutputMode::Loopback));
        audio->SetCapture(true);
    }
    const std::vector<float>& out() const { return audio->captured(); }
    // What stops fades out within the frame it stops in (and the output runs the limiter's
    // look-ahead, 1.5 ms, behind): silence is heard from the frame after.
    void LetStopFade() { engine.Step(); }
    int frame() const { return static_cast<int>(out().size() / 2 / kFramesPer60); }
    // Level over the next `frames` frames, stepping the engine through them.
    double StepAndMeasure(int frames, int channel = -1) {
        const int from = frame();
        engine.StepFrames(frames);
        return Rms(out(), from, frame(), channel);
    }

    rt::Engine engine;
    rt::AudioSystem* audio = nullptr;
};

}  // namespace audiotest
