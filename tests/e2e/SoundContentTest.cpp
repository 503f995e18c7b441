// What the player hears from the shipped content: each scene's track and the win screen's jingle,
// the effects' volumes against the music, the first level's mix (no offset, nothing at full scale,
// the climb's effects on top of the music), and a recording dropped into a copy of the content
// folder played in place of its recipe by the game itself.
#include "../runtime/audio/AudioTestKit.h"
#include "../runtime/audio/Loudness.h"

#include "climb/Autopilot.h"
#include "core/GameSettings.h"
#include "core/Mediator.h"
#include "core/MusicManager.h"
#include "core/NewAudioManager.h"
#include "runtime/audio/Mixer.h"
#include "runtime/audio/WavWriter.h"
#include "runtime/data/ContentPath.h"
#include "runtime/data/SceneLoader.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/random/Random.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

extern char** environ;

namespace {

using namespace audiotest;

class SoundContentTest : public LoopbackTest {
protected:
    void SetUp() override {
        LoopbackTest::SetUp();
        rt::Prefs::DeleteAll();
        rt::Random::Seed(5);
        engine.SetSceneSource(std::make_shared<rt::SceneLoader>());
    }
    void TearDown() override { rt::Prefs::DeleteAll(); }
    static const rt::AudioSource& Music() { return *MusicManager::Instance()->_source; }
};

TEST_F(SoundContentTest, EachSceneBringsItsTrackAndTheWinScreenItsJingle) {
    const std::pair<const char*, const char*> tracks[] = {
        {"Splash", "Music_Menu"},       {"Level_1", "Music_Level"},     {"Level_6", "Music_World2"},
        {"Level_10", "Music_World3"},   {"Level_15", "Music_World4"},   {"Endless", "Music_Endless"},
        {"Endless_Harder", "Music_Endless"}, {"StoryMenu", "Music_Menu"}, {"Level_1", "Music_Level"}};
    for (const auto& [scene, track] : tracks) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(engine.LoadSceneNow(scene));
        engine.Step();
        ASSERT_NE(MusicManager::Instance(), nullptr);
        ASSERT_NE(Music().clip, nullptr);
        EXPECT_EQ(Music().clip->name, track);
        EXPECT_TRUE(Music().isPlaying());
        EXPECT_TRUE(Music().loop);
    }
    Mediator* m = Mediator::Instance();
    ASSERT_TRUE(m && m->WinScreen);
    m->WinScreen->SetActive(true);
    engine.Step();
    EXPECT_EQ(Music().clip->name, "Music_Victory");
    EXPECT_FALSE(Music().loop) << "a jingle plays once";
    EXPECT_EQ(engine.FindObjectsOfType<MusicManager>().size(), 1u);
}

// Effects strike 0 to 4 LU above the music's median (their loudest tenth of a second at their
// registered volume), the ones heard all the time (the jump, the coin, a platform breaking) lowest
// of all, and the ones the game plays in the same moment no more than 4 LU above it together.
// The player's music volume and mute reach what the mixer puts out, at once and in the menu's track.
TEST_F(SoundContentTest, TheMusicVolumeAndMuteSettingsReachTheMix) {
    ASSERT_TRUE(engine.LoadSceneNow("MainMenu"));
    engine.StepFrames(120);  // past the track's fade-in
    const double full = StepAndMeasure(120);
    ASSERT_GT(full, 1e-3) << "the menu's music is heard";
    ASSERT_TRUE(GameSettings::Set("music_volume", 0.5f));
    engine.Step();
    EXPECT_NEAR(StepAndMeasure(120) / full, 0.5, 0.1);
    ASSERT_TRUE(GameSettings::Set("mute", 1.f));
    LetStopFade();
    EXPECT_LT(StepAndMeasure(60), full * 0.01) << "muted";
    ASSERT_TRUE(GameSettings::Set("mute", 0.f));
    ASSERT_TRUE(GameSettings::Set("music_volume", 1.f));
    engine.Step();
    EXPECT_NEAR(StepAndMeasure(120) / full, 1.0, 0.15);
}

TEST_F(SoundContentTest, TheEffectListPutsEveryEffectJustAboveTheMusic) {
    ASSERT_TRUE(engine.LoadSceneNow("Splash"));
    NewAudioManager* sounds = NewAudioManager::Instance.get();
    ASSERT_NE(sounds, nullptr);
    std::vector<double> music;
    for (const char* n : {"Music_Menu", "Music_Level", "Music_Endless"}) {
        rt::AudioClipPtr c = rt::AudioClip::Find(n);
        ASSERT_NE(c, nullptr) << n;
        music.push_back(MusicLoudness(c->Samples(), c->frequency));
    }
    std::sort(music.begin(), music.end());
    const double median = music[1];
    std::map<std::string, double> above;
    std::map<std::string, const AudioFile*> byName;
    for (const AudioFile& f : sounds->sfx) {
        byName[f.name()] = &f;
        ASSERT_NE(f.audioClip, nullptr);
        const double level = EffectLoudness(f.audioClip->Samples(), f.audioClip->frequency) + 20.0 * std::log10(f.volume);
        above[f.name()] = level - median;
        EXPECT_GE(above[f.name()], 0.0) << f.name() << " is lost under the music";
        EXPECT_LE(above[f.name()], 4.0) << f.name() << " jumps out of the mix";
    }
    const char* frequent[] = {"Jump", "Coin", "PlatformBreak"};
    double frequentMost = -100.0;
    for (const char* n : frequent) {
        ASSERT_EQ(above.count(n), 1u) << n;
        frequentMost = std::max(frequentMost, above[n]);
    }
    for (const auto& [name, lu] : above)
        if (std::find(std::begin(frequent), std::end(frequent), name) == std::end(frequent)) {
            EXPECT_GE(lu, frequentMost) << name << " sits below the climb's constant sounds";
        }
    const std::pair<const char*, const char*> together[] = {
        {"Jump", "PlatformBreak"}, {"Jump", "Coin"}, {"ObstacleHit", "LoseCoins"}, {"AtTop", "ChestOpen"}};
    for (const auto& [a, b] : together) {
        ASSERT_TRUE(byName.count(a) && byName.count(b)) << a << " and " << b;
        const AudioFile& fa = *byName[a];
        const AudioFile& fb = *byName[b];
        ASSERT_EQ(fa.audioClip->frequency, fb.audioClip->frequency);
        std::vector<float> both(std::max(fa.audioClip->frames(), fb.audioClip->frames()), 0.f);
        for (const AudioFile* f : {&fa, &fb}) {
            const std::vector<float> s = f->audioClip->Samples();
            for (size_t i = 0; i < s.size(); ++i) both[i] += s[i] * f->volume;
        }
        EXPECT_LE(EffectLoudness(both, fa.audioClip->frequency) - median, 4.0) << a << " with " << b;
    }
}

// Ten seconds of the first level as the autopilot climbs it: the music with the jumps and coins on
// top, no offset a speaker would waste its travel on, and nothing at full scale.
TEST_F(SoundContentTest, TheFirstLevelSoundsWithoutOffsetAndUnderFullScale) {
    rt::GameObject* pilot = rt::GameObject::Create("Autopilot");
    pilot->AddComponent<Autopilot>();
    rt::DontDestroyOnLoad(pilot);
    ASSERT_TRUE(engine.LoadSceneNow("Level_1"));
    int mostSounding = 0;
    for (int f = 0; f < 600; ++f) {
        engine.Step();
        mostSounding = std::max(mostSounding, audio->soundingCount());
    }
    const std::vector<float>& mix = out();
    ASSERT_GT(mix.size(), 2u * 44100u * 9u);
    double sum[2] = {0.0, 0.0};
    float peak = 0.f;
    for (size_t i = 0; i < mix.size(); ++i) {
        sum[i % 2] += mix[i];
        peak = std::max(peak, std::abs(mix[i]));
    }
    for (double s : sum) EXPECT_LT(std::abs(s / static_cast<double>(mix.size() / 2)), 0.005) << "offset";
    EXPECT_LE(peak, rt::Mixer::kCeiling + 1e-6f);
    EXPECT_GT(Rms(mix, 60, 600), 0.05) << "music plays";
    EXPECT_GE(mostSounding, 2) << "effects sound over it";
}

// Reads the 16-bit stereo WAV that the game records; empty when it is not one.
std::vector<float> ReadRecording(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<float> out;
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0) return out;
    for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
        const auto v = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                                 static_cast<unsigned char>(bytes[i + 1]) << 8);
        out.push_back(static_cast<float>(v) / 32767.f);
    }
    return out;
}

// The game, run headless on a copy of the content folder with a recorded title track in it,
// plays the recording where the recipe was.
TEST(SoundFilesTest, ARecordingDroppedIntoTheContentIsWhatTheGamePlays) {
    const std::filesystem::path root =
        std::filesystem::path(::testing::TempDir()) / ("quendral_recorded_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    std::filesystem::copy(rt::ContentPath::DefaultDir(), root / "content", std::filesystem::copy_options::recursive);
    {
        // Four seconds of 1 kHz at half scale, in a loop's worth of whole periods.
        std::vector<float> tone(4 * 22050);
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 1000.0 * static_cast<double>(i) / 22050.0));
        rt::WavWriter w;
        ASSERT_TRUE(w.Open((root / "content/sounds/Music_Menu.wav").string(), 22050, 1));
        w.Write(tone.data(), tone.size());
    }
    const std::string binary = std::string(QUENDRAL_TEST_BINARY_DIR) + "/quendral";
    const std::string recording = (root / "run.wav").string(), data = (root / "data").string();
    std::vector<std::string> args = {binary,       "--headless", "--scene",   "Splash",  "--frames",
                                     "150",        "--audio-out", recording, "--data-dir", data};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = {"QUENDRAL_CONTENT=" + (root / "content").string(), "ALSOFT_DRIVERS=null",
                                    "SDL_VIDEODRIVER=offscreen"};
    for (char** e = environ; *e; ++e)
        if (!std::string_view(*e).starts_with("QUENDRAL_CONTENT=")) env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, binary.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0) << binary;
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the game's run failed";

    const std::vector<float> heard = ReadRecording(recording);
    ASSERT_GE(heard.size(), 2u * 150u * kFramesPer60) << "150 frames recorded";
    // After the title's fade-in: the recorded tone at its own level (centred, so on both sides).
    EXPECT_NEAR(ToneLevel(heard, 100, 150, 1000.0, 0), 0.5, 0.02);
    EXPECT_NEAR(ToneLevel(heard, 100, 150, 1000.0, 1), 0.5, 0.02);
    EXPECT_NEAR(Rms(heard, 100, 150), 0.5 / std::sqrt(2.0), 0.02) << "and nothing else: the recipe is not played";
    std::filesystem::remove_all(root);
}

}  // namespace
