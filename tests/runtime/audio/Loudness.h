// Loudness as the ear weighs it, for sound tests: the K-weighting of the broadcast loudness
// measure (a high shelf for the head, a high-pass below 40 Hz) and levels in LU over windows.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace audiotest {

// One channel through the two K-weighting stages at `rate`.
inline std::vector<double> KWeighted(const std::vector<float>& in, int rate) {
    struct Biquad {
        double b0, b1, b2, a1, a2;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        double Step(double x) {
            const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1, x1 = x, y2 = y1, y1 = y;
            return y;
        }
    };
    const double pi = std::numbers::pi;
    double k = std::tan(pi * 1681.974450955533 / rate);
    const double q1 = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0), vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1.0 + k / q1 + k * k;
    Biquad shelf{(vh + vb * k / q1 + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q1 + k * k) / a0,
                 2.0 * (k * k - 1.0) / a0, (1.0 - k / q1 + k * k) / a0};
    k = std::tan(pi * 38.13547087602444 / rate);
    const double q2 = 0.5003270373238773;
    a0 = 1.0 + k / q2 + k * k;
    Biquad highPass{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q2 + k * k) / a0};
    std::vector<double> out(in.size());
    for (size_t i = 0; i < in.size(); ++i) out[i] = highPass.Step(shelf.Step(in[i]));
    return out;
}

// Loudness in LU of each window of `windowSeconds`, stepping by `hopSeconds`.
inline std::vector<double> WindowLoudness(const std::vector<float>& samples, int rate, double windowSeconds = 0.1,
                                          double hopSeconds = 0.025) {
    const std::vector<double> k = KWeighted(samples, rate);
    const auto window = static_cast<size_t>(windowSeconds * rate), hop = static_cast<size_t>(hopSeconds * rate);
    std::vector<double> out;
    for (size_t at = 0; at + window <= k.size(); at += hop) {
        double sum = 0.0;
        for (size_t i = at; i < at + window; ++i) sum += k[i] * k[i];
        out.push_back(-0.691 + 10.0 * std::log10(std::max(sum / static_cast<double>(window), 1e-12)));
    }
    return out;
}

// How loud an effect strikes: its loudest tenth of a second.
inline double EffectLoudness(const std::vector<float>& samples, int rate) {
    std::vector<float> padded = samples;
    padded.resize(std::max(padded.size(), static_cast<size_t>(0.1 * rate)), 0.f);
    const std::vector<double> w = WindowLoudness(padded, rate);
    return *std::max_element(w.begin(), w.end());
}

// How loud music sits: the median of its tenths of a second.
inline double MusicLoudness(const std::vector<float>& samples, int rate) {
    std::vector<double> w = WindowLoudness(samples, rate, 0.1, 0.1);
    std::nth_element(w.begin(), w.begin() + static_cast<long>(w.size() / 2), w.end());
    return w[w.size() / 2];
}

}  // namespace audiotest
