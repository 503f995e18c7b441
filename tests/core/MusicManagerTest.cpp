// The music hand-over across scene loads, heard through the loopback renderer: the rules on which
// clip plays, the cross-fade between clips, and the music following the fade to black and back.
#include "../runtime/audio/AudioTestKit.h"

#include "core/Fade.h"
#include "core/MusicManager.h"

#include "runtime/scene/GameObject.h"

#include <map>

namespace {

using namespace audiotest;

// The two tones differ in pitch so that ToneLevel can tell the old music from the new while both
// sound. At 4 s, or 240 frames, a clip is long enough that the tests comparing play positions
// finish before it wraps round.
const rt::AudioClipPtr kTheme = Tone("Theme", 4.f, 330.f);
const rt::AudioClipPtr kBoss = Tone("Boss", 4.f, 550.f);

// Each scene has a music object with a source (clip, loop, play on awake) and a music manager.
struct MusicScene {
    rt::AudioClipPtr clip;
    rt::AudioClipPtr defaultMusic;
    bool withManager = true;
    bool withFade = false;  // a Fade that fades in over 1 s
};

// Builds a fresh SceneData of prototype objects for each load, so a second load of the same name
// brings a new music object and a new manager. The hand-over rules are about what happens to that
// newcomer when a manager is already alive.
class MusicScenes : public rt::SceneSource {
public:
    // The transparent comparator lets find take the string_view directly, without building a
    // std::string first.
    std::map<std::string, MusicScene, std::less<>> scenes;
    std::unique_ptr<rt::SceneData> Load(std::string_view name, std::string& error) override {
        auto it = scenes.find(name);
        if (it == scenes.end()) {
            // An unknown name gives null and a reason in error, which makes a misspelt scene in a
            // test show up as a failed load.
            error = "no such scene";
            return nullptr;
        }
        auto scene = std::make_unique<rt::SceneData>();
        scene->name = std::string(name);
        auto root = rt::GameObject::CreatePrototype("Music");
        auto* source = root->AddComponent<rt::AudioSource>();
        source->clip = it->second.clip;
        source->loop = true;
        source->outputAudioMixerGroup = rt::AudioMixerGroup::Find("Music");
        if (it->second.withManager) root->AddComponent<MusicManager>()->defaultMusic = it->second.defaultMusic;
        scene->roots.push_back(std::move(root));
        if (it->second.withFade) {
            auto fade = rt::GameObject::CreatePrototype("Fade");
            fade->AddComponent<Fade>();
            scene->roots.push_back(std::move(fade));
        }
        return scene;
    }
    // These scenes are reachable by name only, so every index is answered with nothing.
    std::optional<std::string> NameOfIndex(int) const override { return std::nullopt; }
};

class MusicManagerTest : public LoopbackTest {
protected:
    void SetUp() override {
        LoopbackTest::SetUp();
        scenes = std::make_shared<MusicScenes>();
        // The braces fill clip, defaultMusic, withManager and withFade in that order, so a scene
        // with a fade has to spell out withManager too. MenuAgain holds the same clip as Menu
        // under another name, which is what the rule for an unchanged clip needs.
        scenes->scenes = {{"Menu", {kTheme, nullptr}},
                          {"MenuAgain", {kTheme, nullptr}},
                          {"Boss", {kBoss, nullptr}},
                          {"Silent", {nullptr, nullptr}},
                          {"DefaultOnly", {nullptr, kBoss}},
                          {"MenuFaded", {kTheme, nullptr, true, true}},
                          {"MenuFadedAgain", {kTheme, nullptr, true, true}},
                          {"BossFaded", {kBoss, nullptr, true, true}}};
        engine.SetSceneSource(scenes);
        ASSERT_TRUE(engine.LoadSceneNow("Menu"));
        // Half a second at 60 frames a second. The first test reads frames 0 to 29 of this output,
        // and the others add their own 40 frames where they need the opening fade to be over.
        engine.StepFrames(30);
    }
    // Looks the source up on each call, so it follows whichever source the manager holds at that
    // moment. It needs a live manager that already has its source.
    rt::AudioSource& Playing() { return *MusicManager::Instance()->_source; }
    // LoadScene is a request that the following step carries out, so the new scene's music is in
    // place when this returns. It costs one frame, which the tests on play position have to count.
    void Load(const char* scene) {
        engine.LoadScene(scene);
        engine.Step();
    }
    // Levels of the old and the new tone over the next `frames` frames.
    std::pair<double, double> Levels(int frames, double oldHz, double newHz) {
        // The start is noted before stepping, so both levels come from exactly the same newly
        // rendered frames and can be compared with each other.
        const int from = frame();
        engine.StepFrames(frames);
        return {ToneLevel(out(), from, frame(), oldHz), ToneLevel(out(), from, frame(), newHz)};
    }
    // Adding 0.5 rounds to the nearest frame. Without it a product such as 29.9999 would be cut to
    // 29 and the tests would measure before the fade is done.
    static constexpr int kCrossFadeFrames = static_cast<int>(MusicManager::kCrossFadeSeconds * 60.f + 0.5f);
    std::shared_ptr<MusicScenes> scenes;
};

TEST_F(MusicManagerTest, TheFirstSceneStartsItsMusicFromSilenceAndKeepsItsManager) {
    MusicManager* m = MusicManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->gameObject().keepOnLoad);
    EXPECT_EQ(Playing().clip, kTheme);
    EXPECT_TRUE(Playing().isPlaying());
    // Compares the first frame with the 29th, both rendered during SetUp, so nothing may be
    // stepped before the opening is measured.
    EXPECT_LT(Rms(out(), 0, 1), 0.5 * Rms(out(), 28, 29)) << "it fades in";
    EXPECT_LT(std::abs(out()[0]), 1e-3) << "from silence";
    // The 30 frames of SetUp and these 40 make 70, and the level is taken over the last 10 of
    // them.
    engine.StepFrames(40);
    EXPECT_NEAR(ToneLevel(out(), frame() - 10, frame(), 330.0), 0.8, 0.03) << "at full level after its fade";
}

TEST_F(MusicManagerTest, TheSameClipPlaysOnWithoutABreak) {
    MusicManager* first = MusicManager::Instance();
    engine.StepFrames(40);
    const float before = Playing().time();
    const double level = StepAndMeasure(10);
    Load("MenuAgain");
    engine.Step();
    EXPECT_EQ(MusicManager::Instance(), first);
    EXPECT_EQ(engine.FindObjectsOfType<MusicManager>().size(), 1u) << "the new scene's copy is gone";
    // The 12 frames are the one inside Load, the one stepped after it and the 10 of
    // StepAndMeasure, whose level is not needed until the next line measures again. A restarted
    // clip would stand at no more than 0.2 s instead.
    EXPECT_NEAR(Playing().time(), before + 12.f / 60.f, 1e-3f) << "not restarted";
    EXPECT_NEAR(StepAndMeasure(10), level, 0.05 * level) << "one music, not two";
}

TEST_F(MusicManagerTest, ANewClipCrossFadesWithTheOld) {
    engine.StepFrames(40);
    // The steepest sample-to-sample step of the steady old tone, taken before the change as a
    // yardstick for clicks.
    const double ownStep = LargestStep(out(), frame() - 10, frame());
    const int from = frame();
    Load("Boss");
    EXPECT_EQ(Playing().clip, kBoss);
    EXPECT_TRUE(Playing().loop);
    // One step has passed since the change. A position carried over from the old clip would be
    // beyond a second, as 70 frames had played by then.
    EXPECT_LT(Playing().time(), 2.f / 60.f + 1e-3f) << "started afresh";
    const auto [oldEarly, newEarly] = Levels(10, 330.0, 550.0);
    EXPECT_GT(oldEarly, 0.3) << "the old music fades out...";
    EXPECT_GT(newEarly, 0.05) << "...while the new one fades in";
    engine.StepFrames(kCrossFadeFrames);
    const auto [oldLate, newLate] = Levels(10, 330.0, 550.0);
    EXPECT_LT(oldLate, 1e-3) << "then only the new music is heard";
    EXPECT_NEAR(newLate, 0.8, 0.03);
    // A sine of amplitude 0.8 at 550 Hz and 44100 samples a second moves by at most 0.8 * 2 * pi *
    // 550 / 44100, about 0.063, between samples. The larger of this and the old tone's own step,
    // plus a fifth, is allowed over the whole change, since from was taken before the load. A hard
    // cut would jump further.
    EXPECT_LE(LargestStep(out(), from, frame()), 1.2 * std::max(ownStep, 0.8 * 2 * std::numbers::pi * 550 / 44100))
        << "no click on the way";
}

TEST_F(MusicManagerTest, ASceneWithoutMusicFadesItOut) {
    engine.StepFrames(40);
    Load("Silent");
    // The source reports that it has stopped at once, while its sound still trails off. That is
    // why the next check listens to the output and does not ask the source.
    EXPECT_FALSE(Playing().isPlaying());
    EXPECT_GT(StepAndMeasure(5), kAudible) << "fading, not cut";
    engine.StepFrames(kCrossFadeFrames);
    EXPECT_LT(StepAndMeasure(10), kSilent);
    Load("Menu");
    EXPECT_EQ(Playing().clip, kTheme) << "the next scene with music brings it back";
    engine.StepFrames(60);
    EXPECT_GT(StepAndMeasure(10), kAudible);
}

TEST_F(MusicManagerTest, DefaultMusicStandsInForAMissingClip) {
    Load("DefaultOnly");
    EXPECT_EQ(Playing().clip, kBoss);
    EXPECT_TRUE(Playing().isPlaying());
}

TEST_F(MusicManagerTest, PlayNewMusicCrossFadesToTheClipAndKeepsTheLoopFlag) {
    // Clearing the flag first tells keeping it apart from setting it, as the scenes all start with
    // loop on. No step follows PlayNewMusic before the checks, so the swap has to happen inside
    // the call.
    Playing().loop = false;
    MusicManager::Instance()->PlayNewMusic(kBoss);
    EXPECT_EQ(Playing().clip, kBoss);
    EXPECT_FALSE(Playing().loop);
    EXPECT_NEAR(Playing().time(), 0.f, 1e-6f);
    engine.StepFrames(kCrossFadeFrames + 1);
    const auto [oldLevel, newLevel] = Levels(5, 330.0, 550.0);
    EXPECT_LT(oldLevel, 1e-3);
    EXPECT_NEAR(newLevel, 0.8, 0.03);
}

// The fade to black takes the music with it, and the next scene's fade-in brings music back: the
// same clip where it was, a new one from its start.
TEST_F(MusicManagerTest, TheMusicFollowsTheFadeToBlackAndBack) {
    // The first pass keeps the clip across the load and the second changes it. Each begins by
    // loading MenuFaded, so the second does not depend on where the first ended.
    for (const char* next : {"MenuFadedAgain", "BossFaded"}) {
        SCOPED_TRACE(next);
        ASSERT_TRUE(engine.LoadSceneNow("MenuFaded"));
        // 1.5 s, longer than the 1 s fade-in, so full is measured on a settled level.
        engine.StepFrames(90);
        const double full = ToneLevel(out(), frame() - 10, frame(), 330.0);
        EXPECT_NEAR(full, 0.8, 0.03);
        engine.FindObjectsOfType<Fade>().front()->LoadLevel(next);
        const float before = Playing().time();
        engine.StepFrames(30);
        // Two frames are enough here, and a longer window would blur a level that is still
        // falling.
        const double halfWay = ToneLevel(out(), frame() - 2, frame(), 330.0);
        EXPECT_GT(halfWay, 0.2 * full);
        EXPECT_LT(halfWay, 0.8 * full) << "half way to black, half way down";
        // The bound of 120 steps turns a load that does not come into a failed assertion instead
        // of an endless loop.
        int frames = 0;
        while (engine.activeSceneName() != next && frames++ < 120) engine.Step();
        ASSERT_EQ(engine.activeSceneName(), next);
        EXPECT_LT(ToneLevel(out(), frame() - 3, frame(), 330.0), 0.02 * full) << "silent by the time it is black";
        const bool same = std::string_view(next) == "MenuFadedAgain";
        if (same) {
            // In this first pass before is near 2 s (30 + 90 frames), so a second more still lies
            // short of the 4 s wrap and the plain comparison holds.
            EXPECT_GT(Playing().time(), before + 1.f) << "the same clip played on, unheard";
        }
        // 60 frames for the fade-in and 10 for the measurement.
        engine.StepFrames(70);
        EXPECT_NEAR(ToneLevel(out(), frame() - 10, frame(), same ? 330.0 : 550.0), 0.8, 0.03) << "back with the scene";
    }
}

}  // namespace
