// The fade: its clock (in seconds, clamped, not a share of FadeTime), its run during a pause on
// the delta recorded as the pause began, the overlay in front of all other GUI drawing, and the
// faded scene switch that always reaches black first.
#include "core/Fade.h"
#include "runtime/ui/Gui.h"
#include "runtime/platform/Screen.h"
#include "support/DrawnFrame.h"
#include "support/PlayRig.h"

namespace {

using playtest::PlayTest;

class FadeTest : public PlayTest {
protected:
    Fade* MakeFade(bool fadeIn, float fadeTime = 1.f) {
        return AddConfigured<Fade>(rt::GameObject::Create("Fade"), [&](Fade& f) {
            f.DoFadeIn = fadeIn;
            f.FadeTime = fadeTime;
        });
    }
    static int Alpha(const Fade& f) { return f.background ? f.background->rgba[3] : -1; }
    // Alpha after each of the next `frames` frames.
    std::vector<int> Run(const Fade& f, int frames) {
        std::vector<int> out;
        for (int i = 0; i < frames; ++i) {
            engine.Step();
            out.push_back(Alpha(f));
        }
        return out;
    }
    // Frames until the scene has switched (at most `limit`), noting the overlay in the frame before.
    int FramesUntilSwitch(const Fade& f, int limit, int& alphaBefore) {
        for (int i = 1; i <= limit; ++i) {
            alphaBefore = Alpha(f);
            engine.Step();
            if (engine.activeSceneName() == "Next") return i;
        }
        return -1;
    }
};

TEST_F(FadeTest, AFadeInBeginsBlackAndIsClearAfterFadeTime) {
    const struct {
        bool fadeIn;
        float fadeTime;
        int firstAlpha;
        int framesToClear;  // frames until fully transparent
    } cases[] = {
        {true, 1.f, 255, 60},
        {true, 2.f, 255, 120},  // holds black until the last second
        {true, 0.5f, 128, 30},  // starts part-way (factor 0.5)
        {false, 1.f, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fadeTime);
        Fade* fade = MakeFade(c.fadeIn, c.fadeTime);
        const std::vector<int> alphas = Run(*fade, 200);
        EXPECT_EQ(alphas[0], c.firstAlpha);
        const int clear = static_cast<int>(std::find(alphas.begin(), alphas.end(), 0) - alphas.begin());
        EXPECT_NEAR(clear, c.framesToClear, 1);
        EXPECT_TRUE(std::all_of(alphas.begin() + clear, alphas.end(), [](int a) { return a == 0; }));
        EXPECT_TRUE(std::is_sorted(alphas.rbegin(), alphas.rend())) << "never darkens again";
        if (c.fadeTime == 2.f) {
            EXPECT_EQ(alphas[55], 255) << "black for the first second";
        }
        rt::Destroy(&fade->gameObject());
        engine.Step();
    }
}

TEST_F(FadeTest, TheOverlayCoversTheScreenInFrontOfOtherGuiDrawing) {
    const testkit::DrawnFrame& drawn = testkit::DrawnFrame::On(engine);
    Fade* fade = MakeFade(true);
    rt::Gui::SetDepth(3);
    engine.Step();
    const auto& overlay = drawn.overlay;
    ASSERT_FALSE(overlay.empty());
    EXPECT_EQ(overlay.back().texture, fade->background);
    EXPECT_EQ(overlay.back().min, glm::vec2(0.f));
    EXPECT_EQ(overlay.back().max, glm::vec2(rt::Screen::width(), rt::Screen::height()));
    EXPECT_EQ(rt::Gui::depth(), 3) << "others' depth is left as it was";
    rt::Gui::SetDepth(0);
}

TEST_F(FadeTest, LoadLevelFadesToBlackThenSwitches) {
    SetScenes();
    Fade* fade = MakeFade(false);
    engine.Step();
    fade->LoadLevel("Next");
    int before = -1;
    EXPECT_NEAR(FramesUntilSwitch(*fade, 200, before), 61, 1);
    EXPECT_EQ(before, 255) << "full black before the next scene";
}

TEST_F(FadeTest, LoadLevelWhilePausedStepsByTheDeltaOfThePausingFrame) {
    // Paused in a 1/30 s frame: the fade counts 1/30 s per frame and is done in half the frames.
    const struct {
        std::int64_t pausingFrame;
        int frames;
    } cases[] = {{rt::Engine::kFrameNanos60, 61}, {2 * rt::Engine::kFrameNanos60, 31}};
    SetScenes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        ASSERT_TRUE(engine.LoadSceneNow("Here"));
        Fade* fade = MakeFade(false);
        auto* pause = rt::GameObject::Create("PauseButton")->AddComponent<PauseButton>();
        engine.Step();
        engine.Frame(c.pausingFrame);
        pause->SetPaused(true);
        fade->LoadLevel("Next");
        int before = -1;
        EXPECT_NEAR(FramesUntilSwitch(*fade, 200, before), c.frames, 1);
        EXPECT_EQ(before, 255);
    }
}

TEST_F(FadeTest, AFadeWhileTimeStandsWithoutARecordedDeltaStillEnds) {
    // A tutorial panel stops time without pausing; PrevDelta was never recorded.
    SetScenes();
    Fade* fade = MakeFade(false);
    engine.Step();
    PauseButton::PrevDelta = 0.f;
    rt::Time::SetTimeScale(0.f);
    fade->LoadLevel("Next");
    int before = -1;
    EXPECT_NEAR(FramesUntilSwitch(*fade, 200, before), 61, 1) << "on real time";
    EXPECT_EQ(before, 255);
}

TEST_F(FadeTest, ALaterLoadLevelTakesOverAndTheSceneLoadsOnce) {
    playtest::EmptyScenes& scenes = SetScenes();
    Fade* fade = MakeFade(false);
    engine.Step();
    fade->LoadLevel("Other");
    engine.StepFrames(20);
    fade->LoadLevel("Next");  // a second click
    int before = -1;
    EXPECT_NEAR(FramesUntilSwitch(*fade, 200, before), 61, 1) << "a whole fade from the second call";
    EXPECT_EQ(before, 255);
    engine.StepFrames(90);
    EXPECT_EQ(scenes.loads, (std::vector<std::string>{"Next"}));
    EXPECT_EQ(engine.activeSceneName(), "Next");
}

// Scenes by name, except those it has no file for.
class SomeScenes : public playtest::EmptyScenes {
public:
    std::unique_ptr<rt::SceneData> Load(std::string_view name, std::string& error) override {
        if (name == "Missing") {
            error = "no such scene";
            return nullptr;
        }
        return EmptyScenes::Load(name, error);
    }
};

TEST_F(FadeTest, ASceneThatCannotLoadLeavesTheRunningOneWhichFadesBackIn) {
    engine.SetSceneSource(std::make_shared<SomeScenes>());
    ASSERT_TRUE(engine.LoadSceneNow("Here"));
    Fade* fade = MakeFade(false);
    engine.Step();
    rt::LogCapture log;
    fade->LoadLevel("Missing");
    engine.StepFrames(64);
    EXPECT_EQ(engine.activeSceneName(), "Here");
    EXPECT_TRUE(log.Contains("Scene 'Missing' not loaded")) << "the engine names the scene";
    EXPECT_TRUE(log.Contains("'Missing' was not loaded; staying in Here"));
    EXPECT_GT(Alpha(*fade), 200) << "black just after the refused load";
    engine.StepFrames(61);
    EXPECT_EQ(Alpha(*fade), 0) << "the scene is seen again";
    // And it still leads on.
    fade->LoadLevel("Next");
    int before = -1;
    EXPECT_NEAR(FramesUntilSwitch(*fade, 200, before), 61, 1);
}

}  // namespace
