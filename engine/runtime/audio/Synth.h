// The sound synthesiser: effects from layered oscillator recipes (an oscillator or noise with an
// envelope, pitch slide, vibrato, arpeggio, duty sweep, tremolo and filters, in the manner of the
// classic procedural effect generators) and music from a step sequencer of chip-style voices,
// bass and drum hits. The oscillators are band-limited (nothing folds back from above half the
// rate) and without offset, and every clip is cleared of what lies below 15 Hz. Everything is
// deterministic: the same recipe gives the same samples.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

enum class Waveform { Square, Saw, Sine, Triangle, Noise };

// One oscillator of an effect. Times in seconds from the layer's start.
struct SynthLayer {
    Waveform wave = Waveform::Square;
    float delay = 0.f;
    // Envelope: rise, hold (with `punch` extra level fading over it), fall.
    float attack = 0.f;
    float sustain = 0.1f;
    float punch = 0.f;
    float decay = 0.2f;
    float frequency = 440.f;
    float slide = 0.f;       // octaves per second
    float slideAccel = 0.f;  // octaves per second, per second
    float minFrequency = 20.f;
    float maxFrequency = 16000.f;
    float vibratoDepth = 0.f;  // semitones
    float vibratoRate = 0.f;   // Hz
    float arpeggioTime = 0.f;  // from this time on the pitch is multiplied by arpeggioRatio (0: never)
    float arpeggioRatio = 1.f;
    float repeat = 0.f;        // pitch slide and arpeggio start over every `repeat` seconds (0: never)
    float duty = 0.5f;         // square: share of the period spent high
    float dutySweep = 0.f;     // per second
    float lowpass = 0.f;       // cutoff in Hz (0: open)
    float lowpassSweep = 0.f;  // octaves per second
    float resonance = 0.f;     // 0 to 0.9
    float highpass = 0.f;      // cutoff in Hz (0: none)
    float tremoloDepth = 0.f;  // 0 to 1
    float tremoloRate = 0.f;   // Hz
    float gain = 1.f;
};

struct EffectRecipe {
    std::string name;
    int sampleRate = 44100;
    float peak = 0.8f;      // loudest sample of the result
    bool loop = false;      // the end runs seamlessly into the start
    float length = 0.f;     // seconds; 0: until the last layer has faded (a loop needs a length)
    float echoDelay = 0.f;  // seconds (0: no echo)
    float echoFeedback = 0.f;
    std::uint32_t seed = 1;
    std::vector<SynthLayer> layers;
};

// A melodic voice of the sequencer.
struct Instrument {
    Waveform wave = Waveform::Square;
    float duty = 0.5f;
    float attack = 0.005f;
    float decay = 0.1f;
    float sustainLevel = 0.6f;
    float release = 0.08f;
    float vibratoDepth = 0.f;  // semitones
    float vibratoRate = 5.f;
    float vibratoDelay = 0.15f;
    float lowpass = 0.f;       // Hz (0: open)
    float detune = 0.f;        // cents of a second oscillator (0: one oscillator)
    float slideFrom = 0.f;     // semitones below the note the pitch glides up from
    float slideTime = 0.f;     // seconds of that glide
    float gain = 1.f;
};

struct MusicTrack {
    // An instrument name, or "hits" for a track whose tokens name drum hits.
    std::string instrument;
    float volume = 1.f;
    int transpose = 0;  // semitones
    // Section name to pattern: one token per step ("C4", "F#3", "Bb5", "C4+E4+G4" for a chord,
    // "-" holds the note, "." is a rest, a hit's name on a hits track). "*" serves every section
    // that has no pattern of its own. A short pattern repeats to fill its section.
    std::map<std::string, std::string> patterns;
};

struct MusicRecipe {
    std::string name;
    int sampleRate = 32000;
    float bpm = 120.f;
    int stepsPerBeat = 4;
    float swing = 0.f;  // 0 to 0.5: every second step comes this share of a step late
    float peak = 0.7f;
    bool loop = true;
    float echoDelay = 0.f;
    float echoFeedback = 0.f;
    std::map<std::string, Instrument> instruments;
    std::map<std::string, EffectRecipe> hits;
    std::vector<std::string> order;  // sections, played in turn
    std::vector<MusicTrack> tracks;
};

class Synth {
public:
    // The most a recipe may ask for: music beyond them is refused with a problem, and the sound bank
    // refuses effects beyond them, so that content cannot stall the start or exhaust memory.
    static constexpr double kMaxMusicSeconds = 300.0;
    static constexpr std::int64_t kMaxSamples = std::int64_t{16} << 20;  // in one clip
    static constexpr std::int64_t kMaxWork = std::int64_t{256} << 20;   // oscillator samples for one clip

    static std::vector<float> Render(const EffectRecipe& recipe);
    // Problems in the patterns (unknown notes, instruments, hits) are added to `problems`; music
    // beyond the limits above gives no samples and a problem.
    static std::vector<float> Render(const MusicRecipe& recipe, std::vector<std::string>* problems = nullptr);
    // The samples of the clip an effect gives, and the oscillator samples rendering it takes.
    static std::int64_t Samples(const EffectRecipe& recipe);
    static std::int64_t Work(const EffectRecipe& recipe);
    // The samples of the clip music gives, at most (its ringing-out tail is trimmed).
    static std::int64_t Samples(const MusicRecipe& recipe);
    // The length of the music's sections in turn, before any ringing out.
    static double Seconds(const MusicRecipe& recipe);
    // Steps of a section: the longest pattern any track has for it.
    static int SectionSteps(const MusicRecipe& recipe, const std::string& section);
    // Frequency of a note name such as "A4" (440 Hz), "C#5", "Eb3"; 0 when it is not one.
    static double NoteFrequency(std::string_view note, int transpose = 0);
};

}  // namespace rt
