// The story as a player sees it, drawn on the software renderer and saved beside the tests: the
// four pop-ups of level one in the desktop's and the phone's words, the main menu's question, the
// map's arrows and closing panel, the shop's steps, the lightning's panel, the wizard before each
// boss, and a page of each cutscene (the dragon as it appears, too). Each is checked for its
// window's title and text, not for exact pixels.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "climb/PauseButton.h"
#include "core/ConstStrings.h"
#include "core/Mediator.h"
#include "e2e/StoryFlow.h"
#include "levels/Loading.h"
#include "runtime/data/SceneLoader.h"
#include "runtime/platform/Platform.h"
#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/random/Random.h"
#include "runtime/scene/Engine.h"
#include "story/StoryRig.h"
#include "support/SoftwareFrame.h"
#include "support/UiInput.h"

namespace {

constexpr int kW = 1280, kH = 720;

struct Rgb {
    int r, g, b;
};
// The windows' titles (#ffe58a) and the arrows (#fde047): bright yellow.
bool TitleYellow(Rgb c) { return c.r >= 225 && c.g >= 200 && c.b <= 170 && c.r - c.b >= 60; }
bool WhiteText(Rgb c) { return c.r >= 225 && c.g >= 225 && c.b >= 225; }
bool DragonRed(Rgb c) { return c.r >= 120 && c.g <= 70 && c.b <= 80 && c.r >= c.g * 2; }

// A rectangle in pixels, origin lower left, end exclusive.
struct Area {
    int x0, y0, x1, y1;
};
constexpr Area kWhole{0, 0, kW, kH};

int Count(const rt::FrameImage& img, Area a, const std::function<bool(Rgb)>& is) {
    int n = 0;
    for (int y = std::max(a.y0, 0); y < std::min(a.y1, img.height); ++y)
        for (int x = std::max(a.x0, 0); x < std::min(a.x1, img.width); ++x) {
            const std::uint8_t* p = img.At(x, y);
            n += is({p[0], p[1], p[2]}) ? 1 : 0;
        }
    return n;
}

class StoryScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Prefs::Install(store.get());
        storytest::ResetTutorial();
        const std::string unavailable = frame.Open(kW, kH);
        if (!unavailable.empty()) GTEST_SKIP() << unavailable;
        rt::Random::Seed(11);
        engine.SetSceneSource(std::make_shared<rt::SceneLoader>());
    }
    void TearDown() override {
        frame.Close(engine);
        storytest::ResetTutorial();
        Loading::m_ReturnToStory = false;
        Loading::m_DestinationLevel.clear();
        rt::Platform::Override(std::nullopt);
        rt::Prefs::Install(nullptr);
    }

    rt::FrameImage Draw(const std::string& name) { return frame.Draw(engine, name); }
    void Click(const std::string& path) { uitest::Click(engine, path); }
    bool Shown(const std::string& path) const { return rt::GameObject::Find(path) != nullptr; }
    bool StepUntilShown(const std::string& path, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.f) && !Shown(path); ++i) engine.Step();
        return Shown(path);
    }
    // A window of the tutorial: its yellow title and its lines of white text in the middle band.
    static void ExpectWindow(const rt::FrameImage& img, const std::string& what) {
        const Area middle{kW / 8, kH / 5, kW * 7 / 8, kH * 4 / 5};
        EXPECT_GE(Count(img, middle, TitleYellow), 600) << what << ": its title";
        EXPECT_GE(Count(img, middle, WhiteText), 2500) << what << ": its text";
    }

    // A boss scene stand-in: a play scene with the wizard's introduction of `boss` (1 to 4) placed
    // as a boss scene places it.
    void EnterBoss(int boss) {
        ASSERT_TRUE(engine.LoadSceneNow("Level_3"));
        storye2e::PlaceWizard(boss);
    }

    std::unique_ptr<rt::PrefStore> store = rt::PrefStore::InMemory();
    rt::Engine engine;
    testkit::SoftwareFrame frame;
};

TEST_F(StoryScreenshotTest, LevelOnesFourPopUpsInTheDesktopsAndThePhonesWords) {
    for (const bool phone : {false, true}) {
        SCOPED_TRACE(phone ? "phone" : "desktop");
        storytest::ResetTutorial();
        rt::Platform::Override(phone ? std::optional(rt::RuntimePlatform::Android) : std::nullopt);
        Tutorial::m_PlayTutorial = true;
        ASSERT_TRUE(engine.LoadSceneNow("Level_1"));
        const char* numbers[] = {"One", "Two", "Three", "Four"};
        for (int i = 0; i < 4; ++i) {
            const std::string popUp = std::string("Tutorial/PopUp") + numbers[i] + (phone ? "Mobile" : "Standalone");
            ASSERT_TRUE(StepUntilShown(popUp, 12.f)) << popUp;
            engine.StepFrames(30);  // the fade-in is over and the window has settled
            const rt::FrameImage img = Draw("tutorial_popup" + std::to_string(i + 1) + (phone ? "_phone" : "_desktop"));
            ExpectWindow(img, popUp);
            // A phone's window turns touches into clicks; its mouse presses nothing.
            if (phone)
                uitest::Touch(engine, "Tutorial/Continue");
            else
                Click("Tutorial/Continue");
            engine.StepSeconds(0.4f);
            EXPECT_FALSE(Shown(popUp));
        }
    }
}

TEST_F(StoryScreenshotTest, TheMenusQuestionTheMapsArrowsTheShopsStepsAndTheClosingPanel) {
    Tutorial::m_PlayTutorial = true;
    ASSERT_TRUE(engine.LoadSceneNow("MainMenu"));
    engine.StepFrames(60);
    ExpectWindow(Draw("tutorial_question"), "the question");

    ASSERT_TRUE(engine.LoadSceneNow("StoryMenu"));
    engine.StepFrames(60);
    EXPECT_GE(Count(Draw("tutorial_map_level_one"), kWhole, TitleYellow), 300) << "the arrow at level one";
    ASSERT_TRUE(engine.LoadSceneNow("StoryMenu"));
    engine.StepFrames(60);
    EXPECT_GE(Count(Draw("tutorial_map_shop"), {kW / 2, kH / 2, kW, kH}, TitleYellow), 300) << "the arrow at the shop";

    ASSERT_TRUE(engine.LoadSceneNow("Shop"));
    engine.StepFrames(40);
    const char* steps[] = {"bank", "shop", "customisation", "back"};
    for (int step = 0; step < 4; ++step) {
        const rt::FrameImage img = Draw(std::string("tutorial_shop_") + steps[step]);
        EXPECT_GE(Count(img, kWhole, TitleYellow), step < 3 ? 1500 : 300) << steps[step];
        if (step < 3) Click("Shop/TutorialContinue");
    }
    ASSERT_TRUE(engine.LoadSceneNow("StoryMenu"));
    engine.StepFrames(60);
    ExpectWindow(Draw("tutorial_end"), "the closing panel");
    EXPECT_FALSE(Tutorial::m_PlayTutorial);
}

TEST_F(StoryScreenshotTest, TheLightningsPanelAndTheWizardBeforeEachBoss) {
    for (const bool phone : {false, true}) {
        rt::Platform::Override(phone ? std::optional(rt::RuntimePlatform::IPhone) : std::nullopt);
        rt::Prefs::SetInt(ConstStrings::CurrentAttackLevel, 1);
        rt::Prefs::SetInt(ConstStrings::FirstTimeAttack, 0);
        ASSERT_TRUE(engine.LoadSceneNow("Level_2"));
        const std::string panel = std::string("PlayRig/FirstTimeTutorials/AttackPanel") + (phone ? "Mobile" : "Standalone");
        ASSERT_TRUE(StepUntilShown(panel, 7.f));
        ExpectWindow(Draw(std::string("tutorial_lightning_") + (phone ? "phone" : "desktop")), panel);
        if (phone)
            uitest::Touch(engine, panel + "/Close");
        else
            Click(panel + "/Close");
        EXPECT_FALSE(Shown(panel));
    }
    rt::Platform::Override(std::nullopt);
    for (int boss = 1; boss <= 4; ++boss) {
        SCOPED_TRACE(boss);
        ASSERT_NO_FATAL_FAILURE(EnterBoss(boss));
        const std::string popUp = "WizardPopUp_" + std::to_string(boss) + "/PopUp";
        ASSERT_TRUE(StepUntilShown(popUp, 2.f));
        ExpectWindow(Draw("wizard_boss" + std::to_string(boss)), popUp);
        EXPECT_TRUE(PauseButton::IsPaused);
        Click(popUp + "/Fight");
        EXPECT_FALSE(Shown(popUp));
        EXPECT_FALSE(PauseButton::IsPaused);
    }
}

TEST_F(StoryScreenshotTest, APageOfEachCutsceneAndTheDragonAsItAppears) {
    for (const int n : {1, 2, 4, 3}) {  // the third last: its dragon follows
        SCOPED_TRACE(n);
        ASSERT_TRUE(engine.LoadSceneNow("Cutscene_" + std::to_string(n)));
        ASSERT_TRUE(StepUntilShown("Story/Text/Page1", 2.f));
        engine.StepFrames(10);
        engine.Step();
        Click("Story/Text/Continue");
        ASSERT_TRUE(Shown("Story/Text/Page2"));
        const rt::FrameImage img = Draw("cutscene" + std::to_string(n) + "_page2");
        EXPECT_GE(Count(img, {0, 0, kW, kH / 3}, WhiteText), 2000) << "the panel's words";
        EXPECT_GE(Count(img, {0, kH * 3 / 4, kW, kH}, [](Rgb c) { return c.r + c.g + c.b >= 80; }), 1000)
            << "the heading over the scene";
    }
    // The third: the texts go and the dragon grows out of the smoke, beating its wings.
    Click("Story/Text/Continue");
    EXPECT_FALSE(Shown("Story/Text"));
    engine.StepSeconds(2.6f);
    const rt::FrameImage dragon = Draw("cutscene3_dragon");
    EXPECT_GE(Count(dragon, {kW / 4, kH / 4, kW * 3 / 4, kH}, DragonRed), 20000) << "the dragon, large, in the middle";
    engine.StepSeconds(3.6f);
    ASSERT_TRUE(Shown("Story/Text/Page3"));
    const rt::FrameImage last = Draw("cutscene3_page3");
    EXPECT_GE(Count(last, {0, 0, kW, kH / 3}, WhiteText), 2000);
}

}  // namespace
