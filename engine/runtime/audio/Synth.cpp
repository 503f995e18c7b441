// Effect and music synthesis. Control values (pitch, duty, filter cutoff, envelope) are worked out
// every few samples and held or interpolated in between, which keeps a whole bank quick to make.
#include "runtime/audio/Synth.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <numbers>
#include <thread>

namespace rt {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr int kControlBlock = 16;

struct Rng {
    std::uint32_t state;
    explicit Rng(std::uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
    float Next() {  // -1 to 1
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.f - 1.f;
    }
};

// The step of a hard edge, spread over the two samples on either side of it along a cubic
// B-spline (band-limited steps): what keeps the harmonics of a saw or pulse above half the rate
// from folding back as inharmonic tones. Returns the correction for a rise from -1 to 1 at phase
// 0, for a sample `t` past it in phase; `dt` is the phase step per sample. Above a quarter of the
// rate the spline no longer fits in a period and the two-sample polynomial takes over.
template <class Real>
inline Real SplineRise(Real x) {  // the B-spline's integral, x in [-2, 0]
    const Real a = x + Real(2);
    Real r = a * a * a * a / Real(24);
    if (x > Real(-1)) {
        const Real b = x + Real(1);
        r -= b * b * b * b / Real(6);
    }
    return r;
}

template <class Real>
inline Real Blep(Real t, Real dt) {
    if (dt < Real(0.25)) {
        if (t < Real(2) * dt) return Real(-2) * SplineRise(-t / dt);
        if (t > Real(1) - Real(2) * dt) return Real(2) * SplineRise((t - Real(1)) / dt);
        return Real(0);
    }
    if (t < dt) {
        t /= dt;
        return t + t - t * t - Real(1);
    }
    if (t > Real(1) - dt) {
        t = (t - Real(1)) / dt;
        return t * t + t + t + Real(1);
    }
    return Real(0);
}

// The same for a corner (a jump in slope), as a triangle has: the integral of the step's residue.
template <class Real>
inline Real PolyBlamp(Real t, Real dt) {
    if (t < dt) {
        t = t / dt - Real(1);
        return -t * t * t / Real(3);
    }
    if (t > Real(1) - dt) {
        t = (t - Real(1)) / dt + Real(1);
        return t * t * t / Real(3);
    }
    return Real(0);
}

// sin(2 pi phase) for a phase in [0, 1), to about 4e-6: the library's sine is the costliest step
// of a sine voice.
template <class Real>
inline float SineOfPhase(Real phase) {
    Real x = Real(0.5) - phase;  // sin(2 pi p) = sin(2 pi (1/2 - p)), now in (-1/2, 1/2]
    if (x > Real(0.25)) x = Real(0.5) - x;
    else if (x < Real(-0.25)) x = Real(-0.5) - x;
    const Real t = static_cast<Real>(kTwoPi) * x;
    const Real t2 = t * t;
    return static_cast<float>(
        t * (Real(1) + t2 * (Real(-1.0 / 6) + t2 * (Real(1.0 / 120) + t2 * (Real(-1.0 / 5040) + t2 * Real(1.0 / 362880))))));
}

template <class Real>
inline Real Wrap(Real phase) {
    return phase >= Real(1) ? phase - Real(1) : phase;
}

// Oscillator shapes at phase 0..1 with a phase step `dt` per sample, band-limited, and without a
// mean: a narrow pulse is centred on zero rather than lying mostly below it, so that it carries
// no offset into the mix. Noise is held between draws by the caller.
template <class Real>
inline float Shape(Waveform wave, Real phase, Real dt, float duty) {
    switch (wave) {
        case Waveform::Square: {
            const Real d = static_cast<Real>(duty);
            const Real naive = phase < d ? Real(1) : Real(-1);
            const Real edges = Blep(phase, dt) - Blep(Wrap(phase + Real(1) - d), dt);
            return static_cast<float>(naive + edges - (Real(2) * d - Real(1)));
        }
        case Waveform::Saw: return static_cast<float>(Real(2) * phase - Real(1) - Blep(phase, dt));
        case Waveform::Sine: return SineOfPhase(phase);
        case Waveform::Triangle: {
            // A peak at 0 (the slope turns from +4 to -4) and a trough at one half.
            const Real naive = Real(4) * std::abs(phase - Real(0.5)) - Real(1);
            const Real corners = PolyBlamp(Wrap(phase + Real(0.5)), dt) - PolyBlamp(phase, dt);
            return static_cast<float>(naive + Real(4) * dt * corners);
        }
        case Waveform::Noise: return 0.f;
    }
    return 0.f;
}

// Removes what lies below about 15 Hz (an offset, a slow drift), which speakers can only waste
// their travel on. A loop is filtered as if it had already come round once: the filter's memory of
// its end carries into its start. The filter forgets within a tenth of a second, so four stretches
// of the buffer, each run in over the third of a second before it, are filtered side by side.
void BlockDc(std::vector<float>& s, int rate, bool loop) {
    constexpr size_t kLanes = 4;
    const float r = static_cast<float>(std::exp(-kTwoPi * 15.0 / rate));
    const size_t n = s.size();
    if (n == 0) return;
    const size_t stretch = (n + kLanes - 1) / kLanes;
    const size_t warm = std::min(n, static_cast<size_t>(rate / 3));
    float x1[kLanes] = {}, y1[kLanes] = {};
    for (size_t l = 0; l < kLanes; ++l) {
        const size_t start = l * stretch;
        // What comes before a stretch: for a loop, round from the end.
        const size_t before = loop ? warm : std::min(warm, start);
        for (size_t k = before; k > 0; --k) {
            const size_t i = (start + n - k) % n;
            const float y = s[i] - x1[l] + r * y1[l];
            x1[l] = s[i];
            y1[l] = y;
        }
    }
    for (size_t k = 0; k < stretch; ++k)
        for (size_t l = 0; l < kLanes; ++l) {
            const size_t i = l * stretch + k;
            if (i >= n) break;
            const float y = s[i] - x1[l] + r * y1[l];
            x1[l] = s[i];
            y1[l] = y;
            s[i] = y;
        }
}

float LayerSeconds(const SynthLayer& l) { return l.delay + l.attack + l.sustain + l.decay; }

// The shortest rise: a sound that starts at full level clicks.
constexpr double kMinAttack = 0.0015;

float LayerEnvelope(const SynthLayer& l, double t) {
    if (t < 0.0) return 0.f;
    if (t < kMinAttack && l.attack < kMinAttack) return static_cast<float>(t / kMinAttack);
    if (t < l.attack) return static_cast<float>(t / l.attack);
    t -= l.attack;
    if (t < l.sustain) return static_cast<float>(1.0 + l.punch * (1.0 - t / l.sustain));
    t -= l.sustain;
    if (t < l.decay) {
        const double x = 1.0 - t / l.decay;
        return static_cast<float>(x * x);
    }
    return 0.f;
}

// A two-pole state-variable low-pass with resonance.
struct LowPass {
    float low = 0.f, band = 0.f;
    float Step(float in, float f, float damping) {
        low += f * band;
        const float high = in - low - damping * band;
        band += f * high;
        return low;
    }
};

float LowPassCoefficient(double cutoff, int rate) {
    // Beyond a sixth of the rate this filter form turns unstable; it is open by then anyway.
    const double fc = std::clamp(cutoff, 10.0, rate / 6.0);
    return static_cast<float>(2.0 * std::sin(std::numbers::pi * fc / rate));
}

struct HighPass {
    float y = 0.f, x = 0.f;
    float Step(float in, float a) {
        y = a * (y + in - x);
        x = in;
        return y;
    }
};

float HighPassCoefficient(double cutoff, int rate) {
    const double rc = 1.0 / (kTwoPi * std::max(cutoff, 1.0));
    return static_cast<float>(rc / (rc + 1.0 / rate));
}

void RenderLayer(const SynthLayer& l, int rate, std::uint32_t seed, std::vector<float>& out) {
    const auto start = static_cast<std::int64_t>(std::llround(l.delay * rate));
    const auto count = static_cast<std::int64_t>(std::ceil((l.attack + l.sustain + l.decay) * rate));
    const auto end = std::min<std::int64_t>(start + count, static_cast<std::int64_t>(out.size()));
    if (start >= end) return;
    Rng rng(seed);
    double phase = 0.0;
    float noise = rng.Next();
    LowPass lp;
    HighPass hp;
    const float damping = 1.f - std::clamp(l.resonance, 0.f, 0.9f);
    const float hpA = l.highpass > 0.f ? HighPassCoefficient(l.highpass, rate) : 0.f;
    for (std::int64_t blockStart = start; blockStart < end; blockStart += kControlBlock) {
        const double t = static_cast<double>(blockStart - start) / rate;
        const double tr = l.repeat > 0.f ? std::fmod(t, static_cast<double>(l.repeat)) : t;
        double freq = l.frequency * std::exp2(l.slide * tr + 0.5 * l.slideAccel * tr * tr);
        if (l.arpeggioTime > 0.f && tr >= l.arpeggioTime) freq *= l.arpeggioRatio;
        if (l.vibratoDepth != 0.f)
            freq *= std::exp2(l.vibratoDepth / 12.0 * std::sin(kTwoPi * l.vibratoRate * t));
        freq = std::clamp(freq, static_cast<double>(l.minFrequency), static_cast<double>(l.maxFrequency));
        const double step = freq / rate;
        const float duty = std::clamp(static_cast<float>(l.duty + l.dutySweep * t), 0.05f, 0.95f);
        const float lpF = l.lowpass > 0.f ? LowPassCoefficient(l.lowpass * std::exp2(l.lowpassSweep * t), rate) : 0.f;
        const float tremolo =
            l.tremoloDepth > 0.f
                ? 1.f - l.tremoloDepth * 0.5f * (1.f + static_cast<float>(std::sin(kTwoPi * l.tremoloRate * t)))
                : 1.f;
        const std::int64_t blockEnd = std::min(blockStart + kControlBlock, end);
        const float env0 = LayerEnvelope(l, t);
        const float env1 = LayerEnvelope(l, static_cast<double>(blockEnd - start) / rate);
        const float n = static_cast<float>(blockEnd - blockStart);
        for (std::int64_t i = blockStart; i < blockEnd; ++i) {
            phase += step;
            if (phase >= 1.0) {
                phase -= std::floor(phase);
                if (l.wave == Waveform::Noise) noise = rng.Next();
            }
            float s = l.wave == Waveform::Noise ? noise : Shape(l.wave, phase, std::min(step, 0.49), duty);
            if (lpF > 0.f) s = lp.Step(s, lpF, damping);
            if (hpA > 0.f) s = hp.Step(s, hpA);
            const float env = env0 + (env1 - env0) * static_cast<float>(i - blockStart) / n;
            out[static_cast<size_t>(i)] += s * env * tremolo * l.gain;
        }
    }
}

void Normalise(std::vector<float>& s, float peak) {
    float maxAbs = 0.f;
    for (float v : s) maxAbs = std::max(maxAbs, std::abs(v));
    if (maxAbs <= 1e-9f) return;
    const float k = std::clamp(peak, 0.f, 1.f) / maxAbs;
    for (float& v : s) v *= k;
}

// A feedback delay. For a loop the line first runs over the end of the buffer (as long as its
// echoes take to fade) so that echoes of the end sound at the start, as they will when the loop
// comes round.
void Echo(std::vector<float>& s, int rate, float delaySeconds, float feedback, bool loop) {
    const auto d = static_cast<size_t>(std::llround(delaySeconds * rate));
    if (d == 0 || d >= s.size() || feedback <= 0.f) return;
    const float fb = std::min(feedback, 0.9f);
    if (!loop) {
        for (size_t i = d; i < s.size(); ++i) s[i] += s[i - d] * fb;
        return;
    }
    std::vector<float> line(d, 0.f);
    size_t w = 0;
    const auto rounds = static_cast<size_t>(std::ceil(std::log(1e-5) / std::log(fb)));
    const size_t warm = std::min(s.size(), d * rounds);
    for (size_t i = s.size() - warm; i < s.size(); ++i) {
        line[w] = s[i] + line[w] * fb;
        if (++w == d) w = 0;
    }
    // The line now holds the last d samples of the echoed end, in the order they came.
    for (size_t i = 0; i < s.size(); ++i) {
        const float wet = s[i] + line[w] * fb;
        line[w] = wet;
        if (++w == d) w = 0;
        s[i] = wet;
    }
}

std::vector<std::string> Tokens(std::string_view text) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == '|')) ++i;
        const size_t b = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])) && text[i] != '|') ++i;
        if (i > b) out.emplace_back(text.substr(b, i - b));
    }
    return out;
}

const std::string* PatternFor(const MusicTrack& track, const std::string& section) {
    auto it = track.patterns.find(section);
    if (it == track.patterns.end()) it = track.patterns.find("*");
    return it == track.patterns.end() ? nullptr : &it->second;
}

float NoteEnvelope(const Instrument& ins, double t, double gate) {
    auto adsr = [&](double x) {
        if (x < ins.attack) return x / ins.attack;
        x -= ins.attack;
        if (x < ins.decay) return 1.0 - (1.0 - ins.sustainLevel) * x / ins.decay;
        return static_cast<double>(ins.sustainLevel);
    };
    if (t < gate) return static_cast<float>(adsr(t));
    const double r = t - gate;
    if (r >= ins.release) return 0.f;
    const double x = 1.0 - r / ins.release;
    return static_cast<float>(adsr(gate) * x * x);
}

// One block of a note's oscillators, with the shape fixed at compile time so that the inner loop
// has no branch on it.
template <Waveform W>
void NoteBlock(float& phaseA, float& phaseB, float stepA, float stepB, bool twoOsc, float duty, float lpF, LowPass& lp,
               float env, float dEnv, std::int64_t n, float* out) {
    for (std::int64_t i = 0; i < n; ++i) {
        phaseA += stepA;
        if (phaseA >= 1.f) phaseA -= 1.f;
        float s = Shape(W, phaseA, stepA, duty);
        if (twoOsc) {
            phaseB += stepB;
            if (phaseB >= 1.f) phaseB -= 1.f;
            s = 0.5f * (s + Shape(W, phaseB, stepB, duty));
        }
        if (lpF > 0.f) s = lp.Step(s, lpF, 1.f);
        out[i] = s * env;
        env += dEnv;
    }
}

// One note at unit volume, from its start to the end of its release. A note depends only on its
// instrument, pitch and length, never on where it falls, so each is made once per track.
std::vector<float> RenderNote(const Instrument& ins, double freq, double gate, int rate) {
    const auto count = static_cast<std::int64_t>(std::ceil((gate + ins.release) * rate));
    std::vector<float> out(static_cast<size_t>(std::max<std::int64_t>(count, 0)));
    const double detune = ins.detune != 0.f ? std::exp2(ins.detune / 1200.0) : 0.0;
    const float lpF = ins.lowpass > 0.f ? LowPassCoefficient(ins.lowpass, rate) : 0.f;
    LowPass lp;
    float phaseA = 0.f, phaseB = 0.25f;
    for (std::int64_t b = 0; b < count; b += kControlBlock) {
        const double t = static_cast<double>(b) / rate;
        double f = freq;
        if (ins.slideFrom > 0.f && ins.slideTime > 0.f && t < ins.slideTime)
            f *= std::exp2(-ins.slideFrom / 12.0 * (1.0 - t / ins.slideTime));
        if (ins.vibratoDepth > 0.f && t > ins.vibratoDelay) {
            const double ramp = std::min(1.0, (t - ins.vibratoDelay) / 0.1);
            f *= std::exp2(ramp * ins.vibratoDepth / 12.0 * std::sin(kTwoPi * ins.vibratoRate * (t - ins.vibratoDelay)));
        }
        const auto stepA = static_cast<float>(std::min(f / rate, 0.49));
        const auto stepB = static_cast<float>(std::min(f * detune / rate, 0.49));
        const std::int64_t e = std::min(b + kControlBlock, count);
        const float env0 = NoteEnvelope(ins, t, gate);
        const float env1 = NoteEnvelope(ins, static_cast<double>(e) / rate, gate);
        const std::int64_t n = e - b;
        const float dEnv = (env1 - env0) / static_cast<float>(n);
        float* block = out.data() + b;
        switch (ins.wave) {
#define QUENDRAL_NOTE_BLOCK(W)                                                                          \
    NoteBlock<W>(phaseA, phaseB, stepA, stepB, detune > 0.0, ins.duty, lpF, lp, env0, dEnv, n, block); \
    break;
            case Waveform::Square: QUENDRAL_NOTE_BLOCK(Waveform::Square)
            case Waveform::Saw: QUENDRAL_NOTE_BLOCK(Waveform::Saw)
            case Waveform::Sine: QUENDRAL_NOTE_BLOCK(Waveform::Sine)
            case Waveform::Triangle: QUENDRAL_NOTE_BLOCK(Waveform::Triangle)
            case Waveform::Noise: QUENDRAL_NOTE_BLOCK(Waveform::Sine)
#undef QUENDRAL_NOTE_BLOCK
        }
    }
    return out;
}

// Adds `sound` at `volume` into the mix from sample `at`, wrapping past the end when the music
// loops.
void AddInto(std::vector<float>& mix, std::int64_t at, const std::vector<float>& sound, float volume, bool wrap) {
    const auto total = static_cast<std::int64_t>(mix.size());
    const auto length = static_cast<std::int64_t>(sound.size());
    if (total == 0 || (!wrap && at >= total)) return;
    for (std::int64_t from = 0; from < length;) {
        const std::int64_t p = (at + from) % total;
        const std::int64_t n = std::min(length - from, total - p);
        float* out = mix.data() + p;
        const float* in = sound.data() + from;
        for (std::int64_t i = 0; i < n; ++i) out[i] += in[i] * volume;
        if (!wrap) return;
        from += n;
    }
}

// Runs job(0) to job(n - 1) on a few threads; the caller's is one of them.
template <class Job>
void InParallel(size_t n, Job job) {
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < n; i = next++) job(i);
    };
    const size_t threads = std::min<size_t>(std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4), n);
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
}

}  // namespace

double Synth::NoteFrequency(std::string_view note, int transpose) {
    if (note.size() < 2) return 0.0;
    static constexpr int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
    if (letter < 'A' || letter > 'G') return 0.0;
    int semi = kSemis[letter - 'A'];
    size_t i = 1;
    if (note[i] == '#') semi += 1, ++i;
    else if (note[i] == 'b') semi -= 1, ++i;
    if (i >= note.size()) return 0.0;
    bool negative = false;
    if (note[i] == '-') negative = true, ++i;
    if (i + 1 != note.size() || !std::isdigit(static_cast<unsigned char>(note[i]))) return 0.0;
    const int octave = (note[i] - '0') * (negative ? -1 : 1);
    const int midi = (octave + 1) * 12 + semi + transpose;
    return 440.0 * std::exp2((midi - 69) / 12.0);
}

namespace {

double EffectSeconds(const EffectRecipe& r) {
    double seconds = r.length;
    if (seconds <= 0.0) {
        for (const SynthLayer& l : r.layers) seconds = std::max(seconds, static_cast<double>(LayerSeconds(l)));
        if (r.echoDelay > 0.f && r.echoFeedback > 0.f) {
            // Until the echoes have faded below 1%.
            const double repeats = std::ceil(std::log(0.01) / std::log(std::min(r.echoFeedback, 0.9f)));
            seconds += r.echoDelay * repeats;
        }
    }
    return std::min(seconds, 60.0);
}

int RateOf(int sampleRate) { return std::clamp(sampleRate, 8000, 96000); }

}  // namespace

std::int64_t Synth::Samples(const EffectRecipe& r) { return std::llround(EffectSeconds(r) * RateOf(r.sampleRate)); }

std::int64_t Synth::Work(const EffectRecipe& r) {
    const double seconds = EffectSeconds(r);
    double work = 0.0;
    for (const SynthLayer& l : r.layers)
        work += std::min(static_cast<double>(l.attack + l.sustain + l.decay), seconds) * RateOf(r.sampleRate);
    return static_cast<std::int64_t>(work) + Samples(r);
}

std::vector<float> Synth::Render(const EffectRecipe& r) {
    const int rate = RateOf(r.sampleRate);
    const auto length = static_cast<size_t>(Samples(r));
    // A loop is rendered a little longer and its tail faded into its start.
    const size_t fade = r.loop ? std::min<size_t>(length / 4, static_cast<size_t>(0.05 * rate)) : 0;
    std::vector<float> out(length + fade, 0.f);
    std::uint32_t seed = r.seed;
    for (const SynthLayer& l : r.layers) RenderLayer(l, rate, seed++ * 2654435761u, out);
    if (fade > 0) {
        for (size_t i = 0; i < fade; ++i) {
            const float w = static_cast<float>(i) / static_cast<float>(fade);
            out[i] = out[i] * w + out[length + i] * (1.f - w);
        }
        out.resize(length);
    }
    Echo(out, rate, r.echoDelay, r.echoFeedback, r.loop);
    BlockDc(out, rate, r.loop);
    Normalise(out, r.peak);
    return out;
}

namespace {

// The steps of each section of the order; each distinct section and pattern is measured once.
std::vector<int> OrderSteps(const MusicRecipe& r) {
    std::map<const std::string*, int> tokens;
    std::map<std::string, int> sections;
    std::vector<int> steps;
    steps.reserve(r.order.size());
    for (const std::string& s : r.order) {
        auto it = sections.find(s);
        if (it == sections.end()) {
            int n = 0;
            for (const MusicTrack& t : r.tracks)
                if (const std::string* p = PatternFor(t, s)) {
                    auto [known, fresh] = tokens.try_emplace(p, 0);
                    if (fresh) known->second = static_cast<int>(Tokens(*p).size());
                    n = std::max(n, known->second);
                }
            it = sections.emplace(s, n).first;
        }
        steps.push_back(it->second);
    }
    return steps;
}

double StepSeconds(const MusicRecipe& r) { return 60.0 / (std::max(r.bpm, 1.f) * std::max(r.stepsPerBeat, 1)); }

// Music that ends rings out: room for the last notes' release, hits and echoes.
double TailSeconds(const MusicRecipe& r) {
    if (r.loop) return 0.0;
    double tail = 0.0;
    for (const auto& [n, ins] : r.instruments) tail = std::max(tail, static_cast<double>(ins.release));
    return tail + 1.0 + (r.echoFeedback > 0.f ? 4.0 * r.echoDelay : 0.0);
}

}  // namespace

double Synth::Seconds(const MusicRecipe& r) {
    std::int64_t steps = 0;
    for (int n : OrderSteps(r)) steps += n;
    return static_cast<double>(steps) * StepSeconds(r);
}

std::int64_t Synth::Samples(const MusicRecipe& r) {
    return std::llround((std::min(Seconds(r), kMaxMusicSeconds) + TailSeconds(r)) * RateOf(r.sampleRate));
}

int Synth::SectionSteps(const MusicRecipe& recipe, const std::string& section) {
    int steps = 0;
    for (const MusicTrack& t : recipe.tracks)
        if (const std::string* p = PatternFor(t, section)) steps = std::max(steps, static_cast<int>(Tokens(*p).size()));
    return steps;
}

std::vector<float> Synth::Render(const MusicRecipe& r, std::vector<std::string>* problems) {
    auto problem = [&](std::string text) {
        if (problems) problems->push_back(std::move(text));
    };
    const int rate = RateOf(r.sampleRate);
    const double stepSeconds = StepSeconds(r);
    const std::vector<int> sectionSteps = OrderSteps(r);
    std::int64_t totalSteps = 0;
    for (int n : sectionSteps) totalSteps += n;
    auto stepTime = [&](std::int64_t step) {
        return (static_cast<double>(step) + ((step & 1) ? std::clamp(r.swing, 0.f, 0.5f) : 0.f)) * stepSeconds;
    };
    const double seconds = static_cast<double>(totalSteps) * stepSeconds;
    if (seconds > kMaxMusicSeconds) {
        problem(fmt::format("the music lasts {:.0f} s; at most {:.0f}", seconds, kMaxMusicSeconds));
        return {};
    }
    const auto total = static_cast<size_t>(std::llround((seconds + TailSeconds(r)) * rate));
    if (static_cast<std::int64_t>(total) > kMaxSamples) {
        problem(fmt::format("{} samples at {} Hz; a clip holds at most {}", total, rate, kMaxSamples));
        return {};
    }
    std::vector<float> mix(total, 0.f);
    if (total == 0) return mix;

    // Every oscillator sample rendered counts against the clip's work, hits and notes alike.
    std::int64_t work = static_cast<std::int64_t>(total);
    auto overWork = [&] {
        problem(fmt::format("the music asks for more than {} oscillator samples", kMaxWork));
        return std::vector<float>{};
    };
    std::map<std::string, std::vector<float>> hitSamples;
    for (const auto& [name, hit] : r.hits) {
        EffectRecipe h = hit;
        h.sampleRate = rate;
        h.loop = false;
        work += Work(h);
        if (work > kMaxWork) return overWork();
        hitSamples[name] = Render(h);
    }
    bool tooMuch = false;

    struct Note {
        std::vector<double> freqs;
        std::int64_t start = 0;
    };
    // A track's notes are gathered first, each distinct one (pitch and length in samples) made
    // once, side by side, and then added in order.
    std::map<std::pair<double, std::int64_t>, size_t> noteIndex;
    std::vector<std::pair<double, std::int64_t>> distinct;
    struct Use {
        size_t note;
        std::int64_t at;
        float volume;
    };
    std::vector<Use> uses;
    for (const MusicTrack& track : r.tracks) {
        noteIndex.clear();
        distinct.clear();
        uses.clear();
        const bool hits = track.instrument == "hits";
        const Instrument* ins = nullptr;
        if (!hits) {
            auto it = r.instruments.find(track.instrument);
            if (it == r.instruments.end()) {
                problem("unknown instrument '" + track.instrument + "'");
                continue;
            }
            ins = &it->second;
        }
        Note current;
        auto finish = [&](std::int64_t endStep) {
            if (current.freqs.empty()) return;
            const double start = stepTime(current.start);
            const auto gateSamples = static_cast<std::int64_t>(std::llround((stepTime(endStep) - start) * rate));
            const auto at = static_cast<std::int64_t>(std::llround(start * rate));
            const float perVoice = track.volume / std::sqrt(static_cast<float>(current.freqs.size()));
            // Every use of a note is added into the mix, and each distinct one is rendered once.
            const auto count = static_cast<std::int64_t>(std::ceil(static_cast<double>(gateSamples) + ins->release * rate));
            work += count * static_cast<std::int64_t>(current.freqs.size());
            tooMuch = tooMuch || work > kMaxWork;
            if (!tooMuch)
                for (double f : current.freqs) {
                    auto [note, added] = noteIndex.try_emplace({f, gateSamples}, distinct.size());
                    if (added) {
                        distinct.emplace_back(f, gateSamples);
                        work += count * (ins->detune != 0.f ? 2 : 1);
                    }
                    uses.push_back(Use{note->second, at, perVoice});
                }
            current.freqs.clear();
        };
        std::int64_t globalStep = 0;
        for (size_t s = 0; s < r.order.size(); ++s) {
            const std::string* pattern = PatternFor(track, r.order[s]);
            const std::vector<std::string> tokens = pattern ? Tokens(*pattern) : std::vector<std::string>{};
            for (int k = 0; k < sectionSteps[s]; ++k, ++globalStep) {
                if (tokens.empty()) {
                    finish(globalStep);
                    continue;
                }
                const std::string& tok = tokens[static_cast<size_t>(k) % tokens.size()];
                if (tok == "-") continue;
                if (hits) {
                    if (tok == ".") continue;
                    auto h = hitSamples.find(tok);
                    if (h == hitSamples.end()) {
                        problem("unknown hit '" + tok + "'");
                        continue;
                    }
                    const auto at = static_cast<std::int64_t>(std::llround(stepTime(globalStep) * rate));
                    work += static_cast<std::int64_t>(h->second.size());
                    tooMuch = tooMuch || work > kMaxWork;
                    if (!tooMuch) AddInto(mix, at, h->second, track.volume, r.loop);
                    continue;
                }
                finish(globalStep);
                if (tok == ".") continue;
                size_t b = 0;
                while (b <= tok.size()) {
                    size_t e = tok.find('+', b);
                    if (e == std::string::npos) e = tok.size();
                    const std::string_view name(tok.data() + b, e - b);
                    const double f = NoteFrequency(name, track.transpose);
                    if (f > 0.0) current.freqs.push_back(f);
                    else problem("unknown note '" + std::string(name) + "'");
                    b = e + 1;
                }
                current.start = globalStep;
            }
        }
        if (hits) {
            if (tooMuch) return overWork();
            continue;
        }
        finish(globalStep);
        if (tooMuch) return overWork();
        std::vector<std::vector<float>> made(distinct.size());
        InParallel(distinct.size(), [&](size_t i) {
            made[i] = RenderNote(*ins, distinct[i].first, static_cast<double>(distinct[i].second) / rate, rate);
        });
        for (const Use& u : uses) AddInto(mix, u.at, made[u.note], u.volume, r.loop);
    }
    Echo(mix, rate, r.echoDelay, r.echoFeedback, r.loop);
    BlockDc(mix, rate, r.loop);
    if (!r.loop) {
        // Trim the silent end of the tail, then fade the last 20 ms so the cut cannot click.
        size_t end = mix.size();
        while (end > 0 && std::abs(mix[end - 1]) < 1e-4f) --end;
        mix.resize(end);
        const size_t fade = std::min(mix.size(), static_cast<size_t>(0.02 * rate));
        for (size_t i = 0; i < fade; ++i) mix[mix.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
    Normalise(mix, r.peak);
    return mix;
}

}  // namespace rt
