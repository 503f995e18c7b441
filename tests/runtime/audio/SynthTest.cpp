// The synthesiser and the sound bank: note names, effect envelopes and slides, seamless loops, the
// step sequencer, recipe errors, and the game's bank itself (every name the game plays, no clipping).
#include "runtime/audio/SoundBank.h"
#include "runtime/audio/Synth.h"
#include "runtime/log/Log.h"
#include "runtime/scene/Engine.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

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
        {R"({"name":"x","type":null,"layers":[{}]})", "recipe.type: not a text"},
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

// Recipes that would stall the start or exhaust memory are refused before any sound is made.
TEST(SynthTest, RecipesThatAskForTooMuchAreRefusedAtOnce) {
    auto repeated = [](const std::string& item, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += (i ? "," : "") + item;
        return s;
    };
    const std::string scale = R"("patterns":{"A":"C4 D4 E4 F4 G4 A4 B4 C5 C4 D4 E4 F4 G4 A4 B4 C5"})";
    auto music = [&](const std::string& rate, const std::string& order, const std::string& tracks) {
        return R"({"name":"m","type":"music","sampleRate":)" + rate + R"(,"order":[)" + order +
               R"(],"instruments":{"i":{"detune":10}},"tracks":[)" + tracks + "]}";
    };
    const std::string track = R"({"instrument":"i",)" + scale + "}";
    const std::string longLayer = R"({"attack":30,"sustain":30,"decay":30})";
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
        EXPECT_TRUE(error.starts_with(expected)) << error;
    }
}

// A bank's clips share one budget of samples, given out in file order.
TEST(SoundBankTest, RecipesBeyondTheBanksSamplesAreSkipped) {
    rt::Engine engine;  // the clips register in its run
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("quendral-bank-sounds-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    for (const char* name : {"BudgetA", "BudgetB", "BudgetC"})
        std::ofstream(dir / (std::string(name) + ".json"))
            << R"({"name":")" << name << R"(","sampleRate":8000,"length":1,"layers":[{"sustain":1}]})";
    rt::LogCapture log;
    EXPECT_EQ(rt::SoundBank::LoadDirectory(dir.string(), 20000), 2);
    EXPECT_TRUE(log.Contains("BudgetC.json: the sound bank is full (20000 samples)"));
    EXPECT_NE(rt::AudioClip::FindLoaded("BudgetB"), nullptr);
    EXPECT_EQ(rt::AudioClip::FindLoaded("BudgetC"), nullptr);
    std::filesystem::remove_all(dir);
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
