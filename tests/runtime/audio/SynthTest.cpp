// The synthesiser and the sound bank: note names, effect envelopes and slides, seamless loops, the
// step sequencer, band-limited and centred voices, recipe errors, the game's bank itself (every
// name the game plays, no offset, no clipping, one loudness for the music) and recordings beside
// the recipes.
#include "Loudness.h"

#include "runtime/audio/SoundBank.h"
#include "runtime/audio/Synth.h"
#include "runtime/audio/WavWriter.h"
#include "runtime/log/Log.h"
#include "runtime/scene/Engine.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

#include <unistd.h>

namespace {

// Counts sign changes between neighbouring samples, with zero taken as positive. A steady tone
// crosses twice a cycle, so counts over windows of equal length compare as the pitches do.
int CrossingsIn(const std::vector<float>& s, size_t from, size_t to) {
    int n = 0;
    // Starts at from + 1 because each step looks back one sample, which also lets from be 0.
    for (size_t i = from + 1; i < to && i < s.size(); ++i)
        if ((s[i] >= 0.f) != (s[i - 1] >= 0.f)) ++n;
    return n;
}

// The sum is divided by to - from, not by the samples read, so the window has to lie inside the
// vector. The 1 keeps an empty window from dividing by zero.
double RmsIn(const std::vector<float>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to && i < s.size(); ++i) sum += s[i] * s[i];
    return std::sqrt(sum / std::max<size_t>(1, to - from));
}

// Takes the largest magnitude of either sign; an empty vector gives 0.
float Peak(const std::vector<float>& s) {
    float p = 0.f;
    for (float v : s) p = std::max(p, std::abs(v));
    return p;
}

// Largest jump between neighbouring samples, including the jump from the end back to the start.
float LargestStep(const std::vector<float>& s, bool wrap) {
    // The callers here pass false and compare the seam with the result: a loop passes when the
    // jump from its end to its start is no larger than a step the sound makes anyway.
    float m = 0.f;
    for (size_t i = 1; i < s.size(); ++i) m = std::max(m, std::abs(s[i] - s[i - 1]));
    return wrap ? std::max(m, std::abs(s.front() - s.back())) : m;
}

// Energy off the harmonics of `f0` against the energy on them, in dB, over 4096 samples from
// `from` (a Blackman-Harris window keeps the harmonics' own skirts out of the count): what an
// oscillator folds back from above half the rate shows as lines between the harmonics.
double InharmonicDb(const std::vector<float>& s, size_t from, double f0, int rate) {
    // The caller must supply at least from + 4096 samples, as nothing below checks it. At 32 kHz
    // each bin is 7.8125 Hz wide.
    constexpr size_t n = 4096;
    const double pi = std::numbers::pi;
    std::vector<double> x(n);
    for (size_t i = 0; i < n; ++i) {
        const double a = 2.0 * pi * static_cast<double>(i) / n;
        x[i] = s[from + i] * (0.35875 - 0.48829 * std::cos(a) + 0.14128 * std::cos(2 * a) - 0.01168 * std::cos(3 * a));
    }
    // One turn of cosine and sine is tabled once, since the transform below needs about 8.4
    // million products and would otherwise call both functions for each.
    std::vector<double> cosines(n), sines(n);
    for (size_t i = 0; i < n; ++i) {
        cosines[i] = std::cos(2.0 * pi * static_cast<double>(i) / n);
        sines[i] = std::sin(2.0 * pi * static_cast<double>(i) / n);
    }
    double on = 0.0, off = 0.0;
    const double binHz = static_cast<double>(rate) / n;
    // Bin 0 is left out, so an offset is not weighed here; the caller checks the mean separately.
    for (size_t k = 1; k < n / 2; ++k) {
        double re = 0.0, im = 0.0;
        // The index at stays equal to k * i modulo n, which picks the right angle from the
        // one-turn tables. For k = 3 it runs 0, 3, 6 and wraps from 4095 to 2.
        for (size_t i = 0, at = 0; i < n; ++i, at = (at + k) % n) {
            re += x[i] * cosines[at];
            im -= x[i] * sines[at];
        }
        // The bin's frequency in multiples of f0. For G5, bin 100 is 781.25 Hz, or 0.997, only 2.7
        // Hz from the first harmonic, so it counts as on; bin 150 is 1171.9 Hz, 388 Hz away, and
        // counts as off.
        const double harmonic = static_cast<double>(k) * binHz / f0;
        // The window spreads a pure line about four bins to each side, so a margin of five keeps
        // that spread with its harmonic. Bins 1 to 4 round to harmonic 0 and also count as on,
        // which keeps the spread of an offset out of the folded energy.
        const bool onHarmonic = std::abs(harmonic - std::round(harmonic)) * f0 < 5.0 * binHz;
        (onHarmonic ? on : off) += re * re + im * im;
    }
    // These are energies, hence 10 and not 20: -40 dB means the folded part holds a ten-thousandth
    // of the harmonic energy. Lower is better.
    return 10.0 * std::log10(off / on);
}

// One held note of an instrument, two seconds at 32 kHz.
std::vector<float> HeldNote(rt::Waveform wave, float duty, const char* note) {
    // At 120 beats a minute a step lasts 0.125 s, so the sixteen steps of the pattern make the two
    // seconds, 64000 samples. Full sustain keeps the level even, so a window from the middle
    // stands for the whole note.
    rt::MusicRecipe m;
    m.sampleRate = 32000;
    m.bpm = 120.f;
    m.loop = false;
    rt::Instrument ins;
    ins.wave = wave;
    ins.duty = duty;
    ins.sustainLevel = 1.f;
    m.instruments["voice"] = ins;
    rt::MusicTrack t;
    t.instrument = "voice";
    // The first step strikes the note and each dash holds it for one step more; a dot would be a
    // rest.
    t.patterns["A"] = std::string(note) + " - - - - - - - - - - - - - - -";
    m.tracks = {t};
    m.order = {"A"};
    return rt::Synth::Render(m);
}

// Renders each waveform at a middling and a high note and checks two things: how much energy lies
// between the harmonics, and whether the wave is centred on zero. The high note is the harder
// case, as fewer of its harmonics fit below half the rate.
TEST(SynthTest, VoicesAreBandLimitedAndCentred) {
    const struct {
        rt::Waveform wave;
        float duty;
        const char* what;
        // The highest value InharmonicDb may return for this voice, at both notes. The triangle's
        // limit is the strictest because its harmonics fall off with the square of their number,
        // which leaves less to fold back.
        double floorDb;
    } cases[] = {
        // Naive, the quarter pulse's G5 folds back 16 dB down.
        {rt::Waveform::Square, 0.25f, "the lead's quarter pulse", -39.0},
        {rt::Waveform::Square, 0.125f, "an eighth pulse", -36.0},
        {rt::Waveform::Saw, 0.5f, "a saw", -33.0},
        {rt::Waveform::Triangle, 0.5f, "a triangle", -46.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [note, hz] : {std::pair{"G5", 783.99}, std::pair{"C7", 2093.0}}) {
            SCOPED_TRACE(note);
            const std::vector<float> s = HeldNote(c.wave, c.duty, note);
            // Sample 16000 is half a second in, past the note's start, and the 4096 samples read
            // from there end well before its release.
            const double db = InharmonicDb(s, 16000, hz, 32000);
            EXPECT_LT(db, c.floorDb) << "folded harmonics";
            double mean = 0.0;
            // Averages one whole second from the middle of the note. A pulse between -1 and 1 that
            // is high for a quarter of its cycle would average 0.25 - 0.75 = -0.5 if it were not
            // centred.
            for (size_t i = 16000; i < 48000; ++i) mean += s[i];
            EXPECT_LT(std::abs(mean / 32000.0), 0.005) << "a pulse lying mostly below zero carries an offset";
        }
    }
}

// Pitches follow equal temperament from A4 = 440 Hz: C4 lies nine semitones below, 440 * 2^(-9/12)
// = 261.626. A name that does not parse gives 0, be it a wrong letter, a missing octave, a stray
// character or an octave of two digits.
TEST(SynthTest, NoteNames) {
    const std::pair<const char*, double> cases[] = {{"A4", 440.0},   {"A5", 880.0},  {"C4", 261.626}, {"C#4", 277.183},
                                                    {"Bb3", 233.082}, {"E2", 82.407}, {"H4", 0.0},     {"C", 0.0},
                                                    {"C#x", 0.0},     {"A44", 0.0}};
    for (const auto& [note, hz] : cases) EXPECT_NEAR(rt::Synth::NoteFrequency(note), hz, 0.01) << note;
    // The second argument counts semitones, so 12 doubles the frequency.
    EXPECT_NEAR(rt::Synth::NoteFrequency("A4", 12), 880.0, 0.01) << "transposed an octave";
}

// Renders one sliding sine and reads its length, peak, fade and pitch back from the samples, then
// renders it again to show that nothing carries over between calls.
TEST(SynthTest, AnEffectLastsItsEnvelopeAndSlidesItsPitch) {
    rt::EffectRecipe r;
    r.sampleRate = 20000;
    r.peak = 0.5f;
    rt::SynthLayer l;
    l.wave = rt::Waveform::Sine;
    l.frequency = 200.f;
    l.slide = 2.f;  // two octaves a second
    l.attack = 0.1f, l.sustain = 0.5f, l.decay = 0.4f;
    r.layers = {l};
    const std::vector<float> s = rt::Synth::Render(r);
    EXPECT_EQ(s.size(), 20000u) << "attack + sustain + decay = 1 s";
    EXPECT_NEAR(Peak(s), 0.5f, 1e-4f) << "scaled to the recipe's peak";
    // The last 100 samples are the final 5 ms of the decay.
    EXPECT_LT(RmsIn(s, 19900, 20000), 0.01) << "faded out";
    // 0.1 s windows at 0.15 s and 0.55 s: the pitch rose by 2^(2 * 0.4) = 1.74 times.
    const double ratio = static_cast<double>(CrossingsIn(s, 11000, 13000)) / CrossingsIn(s, 3000, 5000);
    // The windows are 8000 samples, or 0.4 s, apart, which is 0.8 octave at this slide. The pitch
    // is about 264 Hz in the first and 460 Hz in the second, so roughly 53 and 92 crossings; the
    // tolerance allows for counts being whole numbers.
    EXPECT_NEAR(ratio, std::exp2(0.8), 0.1);
    EXPECT_EQ(rt::Synth::Render(r), s) << "the same recipe gives the same samples";
}

TEST(SynthTest, ALoopingEffectHasItsExactLengthAndNoSeam) {
    rt::EffectRecipe r;
    r.loop = true;
    r.length = 0.5f;
    rt::SynthLayer l;
    l.wave = rt::Waveform::Noise;
    l.frequency = 3000.f;
    l.lowpass = 800.f;
    // The layer sounds longer than the loop on purpose: the recipe's length, not the envelope,
    // must set the size.
    l.sustain = 2.f;
    l.decay = 0.f;
    r.layers = {l};
    const std::vector<float> s = rt::Synth::Render(r);
    // The recipe sets no rate, so this also rests on the default: 0.5 s at 44100 Hz. It stops the
    // test on a wrong size before front and back are read.
    ASSERT_EQ(s.size(), 22050u);
    EXPECT_LE(std::abs(s.front() - s.back()), LargestStep(s, false)) << "the end runs into the start";
}

// At 16000 Hz a step is 2000 samples. Section A sounds for samples 0 to 8000 and then rests, and
// section B starts at 16000; the windows below follow from that.
TEST(SynthTest, TheSequencerPlacesNotesOnTheirStepsAndLoopsSeamlessly) {
    rt::MusicRecipe m;
    m.sampleRate = 16000;
    m.bpm = 120.f;  // 4 steps a beat: 0.125 s a step
    rt::Instrument lead;
    lead.wave = rt::Waveform::Triangle;
    // The release runs 800 samples past the note's end at 8000, which is why the rest is measured
    // only from 9500.
    lead.release = 0.05f;
    m.instruments["lead"] = lead;
    rt::MusicTrack t;
    t.instrument = "lead";
    t.patterns["A"] = "A4 - - - . . . .";
    t.patterns["B"] = "A5 - - - - - - -";
    m.tracks = {t};
    m.order = {"A", "B"};
    const std::vector<float> s = rt::Synth::Render(m);
    ASSERT_EQ(s.size(), 32000u) << "16 steps of 0.125 s";
    EXPECT_GT(RmsIn(s, 0, 8000), 0.1) << "the note of the first half-bar";
    EXPECT_LT(RmsIn(s, 9500, 16000), 1e-3) << "the rest";
    // The first window stops short of the note's end, so its count is scaled from 7000 to 8000
    // samples. A4 crosses about 385 times there, scaled to 440, against 880 for A5, a ratio of 2.
    EXPECT_NEAR(CrossingsIn(s, 16000, 24000) / static_cast<double>(CrossingsIn(s, 0, 7000) * 8000 / 7000), 2.0, 0.05)
        << "an octave up in the second section";
    EXPECT_LE(std::abs(s.front() - s.back()), LargestStep(s, false) + 1e-6f);

    std::vector<std::string> problems;
    // The recipe holds its own copy of the track, so the changed pattern reaches it only through
    // the new assignment below.
    t.patterns["A"] = "A4 Q9 . .";
    m.tracks = {t};
    rt::Synth::Render(m, &problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "unknown note 'Q9'");
}

// Each text holds one fault, and the whole message is compared, so a change of wording or of the
// path to the field shows up here.
TEST(SynthTest, BadRecipesAreRefusedWithThePathOfTheFault) {
    const std::pair<const char*, const char*> cases[] = {
        {"{", "not valid JSON"},
        {R"({"name":"x","layers":[{"wave":"square","frequncy":3}]})", "recipe.layers[0].frequncy: unknown field"},
        {R"({"name":"x","layers":[{"wave":"organ"}]})",
         "recipe.layers[0].wave: 'organ' is not square, saw, sine, triangle or noise"},
        {R"({"name":"x","layers":[{"decay":-1}]})", "recipe.layers[0].decay: must lie between 0 and 30"},
        {R"({"name":"x","layers":[{"gain":"loud"}]})", "recipe.layers[0].gain: not a number"},
        {R"({"name":"x","loop":true,"layers":[{}]})", "recipe.length: a loop needs its length"},
        {R"({"name":"x","layers":[]})", "recipe.layers: needs a list of layers"},
        {R"({"layers":[{}]})", "recipe.name: missing"},
        {R"({"name":"x","type":"poem","layers":[{}]})", "recipe.type: 'poem' is not effect or music"},
        {R"({"name":"x","type":null,"layers":[{}]})", "recipe.type: not a text"},
        {R"({"name":"m","type":"music","order":["A"],"tracks":[{"instrument":"harp"}]})",
         "recipe.tracks[0].instrument: no instrument 'harp'"},
    };
    for (const auto& [text, expected] : cases) {
        // A fresh string for each case, so that a message left by the one before cannot pass for
        // this one.
        std::string error;
        EXPECT_EQ(rt::SoundBank::FromJson(text, error), nullptr) << text;
        EXPECT_EQ(error, expected) << text;
    }
    std::string error;
    // The counterpart to the faults above: a small recipe is accepted, even with a comment before
    // the JSON. It makes 0.1 s at 8000 Hz, about 800 samples.
    rt::AudioClipPtr ok = rt::SoundBank::FromJson(R"(// a comment
        {"name":"Blip","sampleRate":8000,"layers":[{"sustain":0.1,"decay":0}]})", error);
    ASSERT_NE(ok, nullptr) << error;
    EXPECT_EQ(ok->name, "Blip");
    EXPECT_EQ(ok->frequency, 8000);
    EXPECT_NEAR(ok->length(), 0.1f, 1e-3f);
}

// Recipes that would stall the start or exhaust memory are refused before any sound is made.
TEST(SynthTest, RecipesThatAskForTooMuchAreRefusedAtOnce) {
    // Joins n copies with commas and none at the end, so the result fits straight into a JSON
    // list: three of {} give {},{},{}.
    auto repeated = [](const std::string& item, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += (i ? "," : "") + item;
        return s;
    };
    // Sixteen steps, which last 2 s at the default tempo; the lengths in the cases below count on
    // that.
    const std::string scale = R"("patterns":{"A":"C4 D4 E4 F4 G4 A4 B4 C5 C4 D4 E4 F4 G4 A4 B4 C5"})";
    auto music = [&](const std::string& rate, const std::string& order, const std::string& tracks) {
        return R"({"name":"m","type":"music","sampleRate":)" + rate + R"(,"order":[)" + order +
               R"(],"instruments":{"i":{"detune":10}},"tracks":[)" + tracks + "]}";
    };
    const std::string track = R"({"instrument":"i",)" + scale + "}";
    const std::string longLayer = R"({"attack":30,"sustain":30,"decay":30})";
    // Each case is built to meet its own limit. 100 sections last 200 s, within the 300 allowed,
    // but need 200 * 96000 = 19200000 samples. 120 sections at 48000 Hz need only 11520000, and it
    // is the 64 tracks that make the work too much. Likewise 64 layers are allowed in number, but
    // each lasts 90 s.
    const std::pair<std::string, const char*> cases[] = {
        {music("96000", repeated(R"("A")", 2000), track), "recipe.tracks: the music lasts 4000 s; at most 300"},
        {music("32000", repeated(R"("A")", 5000), track), "recipe.order: more than 4096"},
        {music("32000", R"("A")", repeated(track, 65)), "recipe.tracks: more than 64"},
        {music("96000", repeated(R"("A")", 100), track), "recipe.tracks: 19200000 samples at 96000 Hz"},
        {music("48000", repeated(R"("A")", 120), repeated(track, 64)),
         "recipe.tracks: the music asks for more than"},
        {R"({"name":"x","layers":[)" + repeated("{}", 65) + "]}", "recipe.layers: more than 64"},
        {R"({"name":"x","sampleRate":96000,"layers":[)" + repeated(longLayer, 64) + "]}",
         "recipe: the effect asks for more than"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(expected);
        std::string error;
        EXPECT_EQ(rt::SoundBank::FromJson(text, error), nullptr);
        // Only the start is compared, as some expected texts stop before the figures that end the
        // message.
        EXPECT_TRUE(error.starts_with(expected)) << error;
    }
}

// A bank's clips share one budget of samples, given out in file order.
TEST(SoundBankTest, RecipesBeyondTheBanksSamplesAreSkipped) {
    rt::Engine engine;  // the clips register in its run
    // The process id in the name keeps two runs at the same time out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("quendral-bank-sounds-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    for (const char* name : {"BudgetA", "BudgetB", "BudgetC"})
        std::ofstream(dir / (std::string(name) + ".json"))
            << R"({"name":")" << name << R"(","sampleRate":8000,"length":1,"layers":[{"sustain":1}]})";
    rt::LogCapture log;
    // Each clip takes 8000 samples. Two make 16000 and fit in 20000; the third would make 24000,
    // so it is skipped and the count returned is 2.
    EXPECT_EQ(rt::SoundBank::LoadDirectory(dir.string(), 20000), 2);
    EXPECT_TRUE(log.Contains("BudgetC.json: the sound bank is full (20000 samples)"));
    EXPECT_NE(rt::AudioClip::FindLoaded("BudgetB"), nullptr);
    EXPECT_EQ(rt::AudioClip::FindLoaded("BudgetC"), nullptr);
    // The checks above are all EXPECT, which do not leave the test, so the folder is removed even
    // after a failure.
    std::filesystem::remove_all(dir);
}

// The music every mode plays: the menus, the four worlds of the story (the first is the level
// music), the endless climb, the boss fights, the dragon's fly-bys, and the win screen's jingle.
constexpr const char* kLoopedMusic[] = {"Music_Menu",   "Music_Level",   "Music_World2", "Music_World3",
                                        "Music_World4", "Music_Endless", "Music_Boss",   "Music_Dragon"};

// Loads the real bank and holds every sound to the same limits, then compares the looped tracks
// with one another. A sound added to the game should join the names here, or it goes unchecked.
TEST(SoundBankTest, TheGamesBankHasEveryNameItPlaysWithoutOffsetOrClipping) {
    rt::Engine engine;
    rt::LogCapture log;
    const int loaded = rt::SoundBank::LoadDirectory(rt::SoundBank::DefaultDir());
    EXPECT_EQ(log.Lines().size(), 0u) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    // The 30 names listed below and the eight looped tracks make 38.
    EXPECT_GE(loaded, 38);
    // Played by name from code, and the effects the scenes use.
    std::vector<std::string> names = {"Death", "LoseLife", "LevelComplete", "Dragon_WingFlap", "Jump", "Coin",
                                      "LoseCoins", "PlatformBreak", "LavaHiss", "Fall", "Potion", "Dash",
                                      "LightningCast", "LightningStrike", "Fireball", "DragonRoar", "DragonHurt",
                                      "DragonDeath", "FlameThrower", "FireIntoSky", "Treasure", "ChestOpen",
                                      "Landing", "Refusal", "ButtonClick", "ObstacleHit", "DragonGrowl", "AtTop",
                                      "BossIntro", "Music_Victory"};
    names.insert(names.end(), std::begin(kLoopedMusic), std::end(kLoopedMusic));
    for (const std::string& n : names) {
        rt::AudioClipPtr c = rt::AudioClip::FindLoaded(n);
        ASSERT_NE(c, nullptr) << n;
        // The prefix picks the length limits only. Music_Victory is held to them as music, but as
        // it is not among the looped tracks it need neither loop nor match their loudness.
        const bool music = n.starts_with("Music_");
        const std::vector<float> samples = c->Samples();
        EXPECT_GT(c->length(), music ? 5.f : 0.03f) << n;
        EXPECT_LT(c->length(), music ? 60.f : 3.5f) << n;
        const float peak = Peak(samples);
        EXPECT_GT(peak, 0.3f) << n << " is too quiet";
        EXPECT_LE(peak, 0.9f) << n << " leaves no headroom";
        // Needed beside the peak: std::max in Peak keeps the old value when compared with a NaN,
        // so a broken sample would pass unseen there.
        EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](float v) { return std::isfinite(v); })) << n;
        double mean = 0.0;
        for (float v : samples) mean += v;
        EXPECT_LT(std::abs(mean / static_cast<double>(samples.size())), 0.005) << n << " carries an offset";
        // A loop is judged by the jump from its end to its start, while a sound played once must
        // come to rest near zero.
        if (c->loopable) {
            EXPECT_LE(std::abs(samples.front() - samples.back()), LargestStep(samples, false) + 1e-4f)
                << n << " has a seam";
        } else {
            EXPECT_LT(std::abs(samples.back()), 0.01f) << n << " ends with a click";
        }
        // For a loop the limit becomes 1.01, above any peak allowed here, because it may start in
        // mid-wave. The check therefore bites only on sounds played once.
        EXPECT_LT(std::abs(samples.front()), 0.01f + (c->loopable ? 1.f : 0.f)) << n << " starts with a click";
    }
    EXPECT_TRUE(rt::AudioClip::FindLoaded("Dragon_WingFlap")->loopable) << "it is stopped by name, so it must loop";
    // Every track loops, and all sit at one loudness, so that the effects' volumes hold against any.
    std::vector<double> loudness;
    for (const char* n : kLoopedMusic) {
        rt::AudioClipPtr c = rt::AudioClip::FindLoaded(n);
        ASSERT_NE(c, nullptr) << n;
        EXPECT_TRUE(c->loopable) << n;
        // The median over tenths of a second is used, so a short break or a single loud hit hardly
        // moves a track's figure.
        loudness.push_back(audiotest::MusicLoudness(c->Samples(), c->frequency));
    }
    const auto [quietest, loudest] = std::minmax_element(loudness.begin(), loudness.end());
    EXPECT_LT(*loudest - *quietest, 1.0) << "LU between the loudest and the quietest track";
}

}  // namespace

namespace {

// Recorded sounds beside the recipes, in a folder of the test's own.
class RecordingsTest : public ::testing::Test {
protected:
    rt::Engine engine;  // the clips register in its run
    void SetUp() override {
        dir = std::filesystem::path(::testing::TempDir()) / ("quendral_recordings_" + std::to_string(::getpid()));
        // Clears what an earlier run with the same process id may have left, since any stray file
        // would change the counts.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    // The framework calls this even when an ASSERT ends the test early.
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Binary mode writes the bytes unchanged, and the temporary stream closes at the end of the
    // statement, so the file is complete before the bank reads it.
    void Write(const std::string& file, const std::string& text) { std::ofstream(dir / file, std::ios::binary) << text; }
    // Samples are interleaved and the count passed to Write is of single values, not frames. A
    // failed ASSERT leaves only this helper, not the test that called it.
    void WriteWav(const std::string& file, int rate, int channels, const std::vector<float>& samples) {
        rt::WavWriter w;
        ASSERT_TRUE(w.Open((dir / file).string(), rate, channels));
        w.Write(samples.data(), samples.size());
    }
    // The rate of 8000 Hz differs from that of every recording written below, so a clip's
    // frequency tells which of the two was loaded.
    static std::string Recipe(const std::string& name) {
        return R"({"name":")" + name + R"(","sampleRate":8000,"layers":[{"sustain":0.1,"decay":0}]})";
    }
    std::filesystem::path dir;
};

// Four names cover the cases: a good recording beside a recipe, an unreadable one, one with no
// recipe, and one with too many channels.
TEST_F(RecordingsTest, ARecordingStandsInForTheRecipeOfItsNameAndABadOneLeavesTheRecipe) {
    std::vector<float> stereo(2 * 11025);  // half a second at 22050 Hz: a ramp on the left, silence on the right
    for (size_t i = 0; i < stereo.size() / 2; ++i) stereo[2 * i] = static_cast<float>(i) / 11025.f - 0.5f;
    Write("RecordedBlip.json", Recipe("RecordedBlip"));
    WriteWav("RecordedBlip.wav", 22050, 2, stereo);
    Write("RecordedBuzz.json", Recipe("RecordedBuzz"));
    Write("RecordedBuzz.wav", "RIFF\x10\0\0\0WAVEjunk, not a sound");
    // The capital extension is deliberate: it must be found as well. 1600 samples at 16000 Hz give
    // the 0.1 s checked below.
    WriteWav("RecordedOnly.WAV", 16000, 1, std::vector<float>(1600, 0.25f));
    WriteWav("RecordedQuad.wav", 16000, 4, std::vector<float>(6400, 0.1f));
    Write("RecordedQuad.json", Recipe("RecordedQuad"));

    rt::LogCapture log;
    // Seven files but four names: a recording and its recipe count as one clip.
    EXPECT_EQ(rt::SoundBank::LoadDirectory(dir.string()), 4);

    rt::AudioClipPtr blip = rt::AudioClip::FindLoaded("RecordedBlip");
    ASSERT_NE(blip, nullptr);
    EXPECT_EQ(blip->frequency, 22050) << "the recording, not the recipe";
    EXPECT_EQ(blip->channels, 2);
    EXPECT_NEAR(blip->length(), 0.5f, 1e-4f);
    // The last frame, where the ramp has climbed to almost 0.5 and the right side is still 0,
    // shows that the channels are neither swapped nor mixed.
    EXPECT_NEAR(blip->Sample(11024, 0), 0.5f, 1e-3f);
    EXPECT_NEAR(blip->Sample(11024, 1), 0.f, 1e-4f);
    ASSERT_NE(rt::AudioClip::FindLoaded("RecordedOnly"), nullptr) << "a recording needs no recipe";
    EXPECT_NEAR(rt::AudioClip::FindLoaded("RecordedOnly")->length(), 0.1f, 1e-4f);

    for (const char* n : {"RecordedBuzz", "RecordedQuad"}) {
        rt::AudioClipPtr c = rt::AudioClip::FindLoaded(n);
        ASSERT_NE(c, nullptr) << n;
        EXPECT_EQ(c->frequency, 8000) << n << ": the recipe is played";
    }
    EXPECT_TRUE(log.Contains("Sound file RecordedBuzz.wav: is not a sound file that can be read"));
    EXPECT_EQ(log.CountErrors("Sound file RecordedQuad.wav: has 4 channels; only mono and stereo are played; its "
                              "recipe is played instead"),
              1);
    // One line for each bad recording, so the good ones load without a message.
    EXPECT_EQ(log.Lines().size(), 2u);
}

}  // namespace
