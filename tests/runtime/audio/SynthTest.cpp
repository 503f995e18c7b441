// The synthesiser and the sound bank: note names, effect envelopes and slides, seamless loops, the
// step sequencer, recipe errors, and the game's bank itself (every name the game plays, no clipping).
#include "runtime/audio/SoundBank.h"
#include "runtime/audio/Synth.h"
#include "runtime/log/Log.h"
#include "runtime/scene/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

int CrossingsIn(const std::vector<float>& s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to && i < s.size(); ++i)
        if ((s[i] >= 0.f) != (s[i - 1] >= 0.f)) ++n;
    return n;
}

double RmsIn(const std::vector<float>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to && i < s.size(); ++i) sum += s[i] * s[i];
    return std::sqrt(sum / std::max<size_t>(1, to - from));
}

float Peak(const std::vector<float>& s) {
    float p = 0.f;
    for (float v : s) p = std::max(p, std::abs(v));
    return p;
}

// Largest jump between neighbouring samples, including the jump from the end back to the start.
float LargestStep(const std::vector<float>& s, bool wrap) {
    float m = 0.f;
    for (size_t i = 1; i < s.size(); ++i) m = std::max(m, std::abs(s[i] - s[i - 1]));
    return wrap ? std::max(m, std::abs(s.front() - s.back())) : m;
}

TEST(SynthTest, NoteNames) {
    const std::pair<const char*, double> cases[] = {{"A4", 440.0},   {"A5", 880.0},  {"C4", 261.626}, {"C#4", 277.183},
                                                    {"Bb3", 233.082}, {"E2", 82.407}, {"H4", 0.0},     {"C", 0.0},
                                                    {"C#x", 0.0},     {"A44", 0.0}};
    for (const auto& [note, hz] : cases) EXPECT_NEAR(rt::Synth::NoteFrequency(note), hz, 0.01) << note;
    EXPECT_NEAR(rt::Synth::NoteFrequency("A4", 12), 880.0, 0.01) << "transposed an octave";
}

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
    EXPECT_LT(RmsIn(s, 19900, 20000), 0.01) << "faded out";
    // 0.1 s windows at 0.15 s and 0.55 s: the pitch rose by 2^(2 * 0.4) = 1.74 times.
    const double ratio = static_cast<double>(CrossingsIn(s, 11000, 13000)) / CrossingsIn(s, 3000, 5000);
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
    l.sustain = 2.f;
    l.decay = 0.f;
    r.layers = {l};
    const std::vector<float> s = rt::Synth::Render(r);
    ASSERT_EQ(s.size(), 22050u);
    EXPECT_LE(std::abs(s.front() - s.back()), LargestStep(s, false)) << "the end runs into the start";
}

TEST(SynthTest, TheSequencerPlacesNotesOnTheirStepsAndLoopsSeamlessly) {
    rt::MusicRecipe m;
    m.sampleRate = 16000;
    m.bpm = 120.f;  // 4 steps a beat: 0.125 s a step
    rt::Instrument lead;
    lead.wave = rt::Waveform::Triangle;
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
    EXPECT_NEAR(CrossingsIn(s, 16000, 24000) / static_cast<double>(CrossingsIn(s, 0, 7000) * 8000 / 7000), 2.0, 0.05)
        << "an octave up in the second section";
    EXPECT_LE(std::abs(s.front() - s.back()), LargestStep(s, false) + 1e-6f);

    std::vector<std::string> problems;
    t.patterns["A"] = "A4 Q9 . .";
    m.tracks = {t};
    rt::Synth::Render(m, &problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "unknown note 'Q9'");
}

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
        {R"({"name":"m","type":"music","order":["A"],"tracks":[{"instrument":"harp"}]})",
         "recipe.tracks[0].instrument: no instrument 'harp'"},
    };
    for (const auto& [text, expected] : cases) {
        std::string error;
        EXPECT_EQ(rt::SoundBank::FromJson(text, error), nullptr) << text;
        EXPECT_EQ(error, expected) << text;
    }
    std::string error;
    rt::AudioClipPtr ok = rt::SoundBank::FromJson(R"(// a comment
        {"name":"Blip","sampleRate":8000,"layers":[{"sustain":0.1,"decay":0}]})", error);
    ASSERT_NE(ok, nullptr) << error;
    EXPECT_EQ(ok->name, "Blip");
    EXPECT_EQ(ok->frequency, 8000);
    EXPECT_NEAR(ok->length(), 0.1f, 1e-3f);
}

TEST(SoundBankTest, TheGamesBankHasEveryNameItPlaysAndNothingClips) {
    rt::Engine engine;
    rt::LogCapture log;
    const int loaded = rt::SoundBank::LoadDirectory(rt::SoundBank::DefaultDir());
    EXPECT_EQ(log.Lines().size(), 0u) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    EXPECT_GE(loaded, 30);
    // Played by name from code, and the effects and music the scenes use.
    const char* names[] = {"Death", "LoseLife", "LevelComplete", "Dragon_WingFlap", "Jump", "Coin", "LoseCoins",
                           "PlatformBreak", "LavaHiss", "Fall", "Potion", "Dash", "LightningCast",
                           "LightningStrike", "Fireball", "DragonRoar", "DragonHurt", "DragonDeath", "FlameThrower",
                           "FireIntoSky", "Treasure", "ChestOpen", "Landing", "Refusal", "ButtonClick",
                           "ObstacleHit", "DragonGrowl", "AtTop", "BossIntro", "Music_Menu", "Music_Level",
                           "Music_Boss", "Music_Dragon", "Music_Victory"};
    for (const char* n : names) {
        rt::AudioClipPtr c = rt::AudioClip::FindLoaded(n);
        ASSERT_NE(c, nullptr) << n;
        const bool music = std::string_view(n).starts_with("Music_");
        EXPECT_GT(c->length(), music ? 5.f : 0.03f) << n;
        EXPECT_LT(c->length(), music ? 60.f : 3.5f) << n;
        const float peak = Peak(c->samples);
        EXPECT_GT(peak, 0.3f) << n << " is too quiet";
        EXPECT_LE(peak, 0.9f) << n << " leaves no headroom";
        EXPECT_TRUE(std::all_of(c->samples.begin(), c->samples.end(), [](float v) { return std::isfinite(v); })) << n;
        if (c->loopable) {
            EXPECT_LE(std::abs(c->samples.front() - c->samples.back()), LargestStep(c->samples, false) + 1e-6f)
                << n << " has a seam";
        } else {
            EXPECT_LT(std::abs(c->samples.back()), 0.01f) << n << " ends with a click";
        }
        EXPECT_LT(std::abs(c->samples.front()), 0.01f + (c->loopable ? 1.f : 0.f)) << n << " starts with a click";
    }
    EXPECT_TRUE(rt::AudioClip::FindLoaded("Dragon_WingFlap")->loopable) << "it is stopped by name, so it must loop";
    for (const char* n : {"Music_Menu", "Music_Level", "Music_Boss", "Music_Dragon"})
        EXPECT_TRUE(rt::AudioClip::FindLoaded(n)->loopable) << n;
}

}  // namespace
