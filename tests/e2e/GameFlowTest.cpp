// The game from an empty save, by injected clicks and keys only: start-up, main menu, the level
// map, the loading screen, the first world's introduction and the first level (paused, resumed
// and left for the map); the autopilot winning the first world's climbs one after another through
// the map and the loading screen and entering the first boss through the pre-boss roof and the
// dragon's cutscene; and an endless climb whose coins end up in the wallet.
#include "climb/Autopilot.h"
#include "climb/CoinTracker.h"
#include "climb/PauseButton.h"
#include "climb/PlayerEntity.h"
#include "climb/PlayerHeightReader.h"
#include "core/ConstStrings.h"
#include "core/Mediator.h"
#include "economy/Bank.h"
#include "levels/LevelEndTrigger.h"
#include "levels/Loading.h"
#include "runtime/data/SceneLoader.h"
#include "runtime/input/Input.h"
#include "runtime/log/Log.h"
#include "runtime/physics/Physics.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/platform/Screen.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/random/Random.h"
#include "runtime/render/RenderSystem.h"
#include "runtime/scene/Engine.h"
#include "runtime/time/Time.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Text.h"
#include "story/FirstTimeDragon.h"
#include "story/Tutorial.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <functional>
#include <string>

namespace {

class GameFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Prefs::DeleteAll();
        rt::Random::Seed(5);
        Loading::m_DestinationLevel.clear();
        Tutorial::m_PlayTutorial = false;
        CoinTracker::NumCoins = 0.f;
        // As the headless game runs: the null renderer empties the frame's draw lists.
        engine.GetSystem<rt::RenderSystem>();
        engine.SetSceneSource(std::make_shared<rt::SceneLoader>());
    }
    void TearDown() override {
        rt::Prefs::DeleteAll();
        Loading::m_DestinationLevel.clear();  // a level left for the map keeps it; character creation reads it
        Tutorial::m_PlayTutorial = false;
    }

    static rt::GameObject* Widget(const std::string& path) {
        rt::GameObject* o = rt::GameObject::Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    // A click on a widget's centre as the interface lays it out, then a frame to let go.
    void Click(const std::string& path) {
        rt::GameObject* o = Widget(path);
        auto* r = o ? o->GetComponent<rt::RectTransform>() : nullptr;
        ASSERT_NE(r, nullptr) << path;
        const rt::Rect& rect = r->screenRect();
        rt::Input::SetMousePosition({rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f});
        rt::Input::SetMouseButton(0, true);
        engine.Step();
        rt::Input::SetMouseButton(0, false);
        engine.Step();
    }
    void Press(rt::Key key) {
        rt::Input::SetKey(key, true);
        engine.Step();
        rt::Input::SetKey(key, false);
        engine.Step();
    }
    // Steps until `scene` is running (at most `seconds`); false if it never came.
    bool Until(const std::string& scene, float seconds = 5.f) {
        for (int i = 0; i < static_cast<int>(seconds * 60.f) && engine.activeSceneName() != scene; ++i) engine.Step();
        return engine.activeSceneName() == scene;
    }
    bool UntilTrue(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.f) && !done(); ++i) engine.Step();
        return done();
    }
    void AddAutopilot() {
        rt::GameObject* pilot = rt::GameObject::Create("Autopilot");
        pilot->AddComponent<Autopilot>();
        rt::DontDestroyOnLoad(pilot);
    }
    // From the map: the level's button, the loading screen and its continue button.
    void EnterFromTheMap(int level, const std::string& expectedScene) {
        ASSERT_EQ(engine.activeSceneName(), "StoryMenu");
        engine.StepFrames(60);  // past the fade-in
        Click("MapUI/Levels/L" + std::to_string(level));
        ASSERT_TRUE(Until("Loading"));
        EXPECT_EQ(Loading::m_DestinationLevel, "Level_" + std::to_string(level));
        engine.StepSeconds(3.1f);
        Click("LoadingUI/Continue");
        ASSERT_TRUE(Until(expectedScene));
    }

    rt::Engine engine;
};

TEST_F(GameFlowTest, FromAnEmptySaveByClicksIntoTheFirstLevelAndBackToTheMap) {
    ASSERT_TRUE(engine.LoadSceneNow("Splash"));
    engine.StepSeconds(3.5f);
    EXPECT_EQ(engine.activeSceneName(), "Splash") << "the title stays four seconds";
    ASSERT_TRUE(Until("MainMenu", 2.5f));
    EXPECT_TRUE(Tutorial::m_PlayTutorial) << "no character yet: the tutorial is armed";
    engine.StepFrames(60);

    // No character: the menu asks whether to play the tutorial; after a no, the story button leads
    // to character creation.
    ASSERT_TRUE(Widget("Menu/TutorialQuestion"));
    Click("Menu/TutorialQuestion/Window/No");
    EXPECT_FALSE(Tutorial::m_PlayTutorial);
    Click("Menu/Story");
    ASSERT_TRUE(Until("CharacterCreation", 2.5f));
    // As character creation and the tutorial's "no" would leave things, back in the menu.
    rt::Prefs::SetString(ConstStrings::CharacterName, "Ada");
    Tutorial::m_PlayTutorial = false;
    ASSERT_TRUE(engine.LoadSceneNow("MainMenu"));
    engine.StepFrames(60);
    Click("Menu/Story");
    ASSERT_TRUE(Until("StoryMenu"));
    engine.StepFrames(60);
    EXPECT_EQ(rt::Prefs::GetInt("Level1"), 1) << "the map's first visit unlocks level 1";
    EXPECT_TRUE(Widget("MapUI/Levels/L1")->GetComponent<rt::Button>()->interactable);
    EXPECT_FALSE(Widget("MapUI/Levels/L2")->GetComponent<rt::Button>()->interactable);
    EXPECT_EQ(rt::GameObject::Find("MapUI/Levels/L4"), nullptr) << "the boss button hides until unlocked";

    // A click on locked level 2 leads nowhere.
    Click("MapUI/Levels/L2");
    engine.StepSeconds(1.5f);
    EXPECT_EQ(engine.activeSceneName(), "StoryMenu");

    // Level 1 opens with its world's introduction after the loading screen.
    Click("MapUI/Levels/L1");
    ASSERT_TRUE(Until("Loading"));
    engine.StepFrames(30);
    EXPECT_FALSE(Widget("LoadingUI/Status") == nullptr);
    EXPECT_EQ(Widget("LoadingUI/Status")->GetComponent<rt::Text>()->text, "Loading");
    EXPECT_EQ(rt::GameObject::Find("LoadingUI/Continue"), nullptr) << "hidden for three seconds";
    engine.StepSeconds(3.f);
    EXPECT_EQ(Widget("LoadingUI/Status")->GetComponent<rt::Text>()->text, "Click to Continue");
    Click("LoadingUI/Continue");
    ASSERT_TRUE(Until("World_1"));
    engine.StepFrames(60);
    Click("Intro/Climb");
    ASSERT_TRUE(Until("Level_1"));
    EXPECT_EQ(rt::Physics::gravity().y, -30.f) << "the play rig's gravity";

    // Esc pauses and resumes; paused again, Leave fades to the map with time running.
    engine.StepFrames(30);
    Press(rt::Key::Escape);
    EXPECT_TRUE(PauseButton::IsPaused);
    EXPECT_EQ(rt::Time::timeScale(), 0.f);
    EXPECT_NE(rt::GameObject::Find("PlayRig/HUD/PauseMenu"), nullptr);
    Press(rt::Key::Escape);
    EXPECT_FALSE(PauseButton::IsPaused);
    EXPECT_EQ(rt::Time::timeScale(), 1.f);
    Press(rt::Key::Escape);
    ASSERT_TRUE(PauseButton::IsPaused);
    Click("PlayRig/HUD/PauseMenu/Menu");
    ASSERT_TRUE(Until("StoryMenu", 3.f));
    EXPECT_EQ(rt::Time::timeScale(), 1.f) << "a scene left while paused does not leave the next frozen";
    EXPECT_NE(rt::Physics::gravity().y, -30.f) << "the level's gravity left with it";
}

TEST_F(GameFlowTest, TheAutopilotClimbsTheFirstWorldThroughTheMapAndEntersTheFirstBoss) {
    rt::Prefs::SetString(ConstStrings::CharacterName, "Ada");
    // The way through the map is on trial here, not the climbing (each level's own test has that):
    // a few stored lives keep one unlucky rock from ending the walk.
    rt::Prefs::SetInt(ConstStrings::Life, 3);
    AddAutopilot();
    ASSERT_TRUE(engine.LoadSceneNow("StoryMenu"));
    float wallet = 0.f;
    for (int level = 1; level <= 2; ++level) {
        SCOPED_TRACE(level);
        EnterFromTheMap(level, level == 1 ? "World_1" : "Level_" + std::to_string(level));
        if (level == 1) {
            engine.StepFrames(60);
            Click("Intro/Climb");
            ASSERT_TRUE(Until("Level_1"));
        }
        if (level == 2) {
            // Half way up, the dragon's fly-by grants the dash; its panel waits for the player's click.
            const std::string panel = "DragonFlyBy/DashPanels/DashPopUpStandalone";
            ASSERT_TRUE(UntilTrue([&] { return rt::GameObject::Find(panel) != nullptr; }, 80.f)) << "the fly-by";
            auto* pilot = rt::GameObject::Find("Autopilot")->GetComponent<Autopilot>();
            pilot->SetEnabled(false);
            engine.StepFrames(2);
            Click(panel + "/Window/Go");
            pilot->SetEnabled(true);
            EXPECT_EQ(rt::Prefs::GetInt(ConstStrings::DashEnabled, 0), 1);
        }
        ASSERT_TRUE(UntilTrue([] { return LevelEndTrigger::LevelComplete; }, 120.f)) << "the autopilot reaches the roof";
        Mediator* m = Mediator::Instance();
        ASSERT_TRUE(m && m->WinScreen);
        ASSERT_TRUE(UntilTrue([&] { return m->WinScreen->activeInHierarchy(); }, 19.f));
        engine.Step();
        EXPECT_GT(Bank::Instance().GetWalletMoney(), wallet) << "the run's coins are banked";
        wallet = Bank::Instance().GetWalletMoney();
        EXPECT_EQ(rt::Prefs::GetInt("Level" + std::to_string(level + 1)), 1) << "the next level is unlocked";
        engine.StepFrames(20);
        Click("PlayRig/HUD/WinScreen/Menu");
        ASSERT_TRUE(Until("StoryMenu", 3.f));
    }
    // The map after two levels: both ticked, level 3 open and not yet ticked.
    engine.StepFrames(5);
    EXPECT_TRUE(Widget("MapUI/Levels/L1/Checkmark"));
    EXPECT_TRUE(Widget("MapUI/Levels/L2/Checkmark"));
    EXPECT_EQ(rt::GameObject::Find("MapUI/Levels/L3/Checkmark"), nullptr);
    EXPECT_TRUE(Widget("MapUI/Levels/L3")->GetComponent<rt::Button>()->interactable);

    // The last climb of the world ends on the pre-boss roof, which unlocks the boss, banks the run
    // and leads by the cutscene of the dragon's gate and the loading screen into the boss fight.
    *FirstTimeDragon::FlagFor(0) = true;  // the dragon not met yet in this run
    EnterFromTheMap(3, "Level_3");
    // The dash the fly-by granted spends the run's coins and then the wallet's, so the banking is
    // seen as the one frame where the wallet grows.
    float banked = 0.f;
    for (int i = 0; i < 150 * 60 && engine.activeSceneName() != "Cutscene_3"; ++i) {
        const float before = Bank::Instance().GetWalletMoney();
        engine.Step();
        banked = std::max(banked, Bank::Instance().GetWalletMoney() - before);
    }
    ASSERT_EQ(engine.activeSceneName(), "Cutscene_3")
        << "the pre-boss roof fades into the dragon's cutscene; best " << PlayerHeightReader::PlayerMaxHeight();
    EXPECT_EQ(rt::Prefs::GetInt("Level4"), 1) << "the boss level is unlocked on the way";
    EXPECT_GT(banked, 0.f) << "the climb's coins are banked without a win screen";
    ASSERT_TRUE(UntilTrue([] { return rt::GameObject::Find("Story/Text/Continue") != nullptr; }, 3.f));
    engine.Step();
    Click("Story/Text/Continue");
    Click("Story/Text/Continue");
    ASSERT_TRUE(UntilTrue([] { return rt::GameObject::Find("Story/Text/Continue") != nullptr; }, 7.f)) << "after the dragon";
    engine.Step();
    Click("Story/Text/Continue");
    ASSERT_TRUE(Until("Loading", 3.f));
    EXPECT_EQ(Loading::m_DestinationLevel, "Level_4");
    engine.StepSeconds(3.1f);
    Click("LoadingUI/Continue");
    ASSERT_TRUE(Until("Level_4", 3.f)) << "the loading screen leads into the boss fight";
    // Where the wizard names the dragon and holds the fight until the player is ready.
    ASSERT_TRUE(UntilTrue([] { return rt::GameObject::Find("WizardPopUp/PopUp/Fight") != nullptr; }, 2.f));
    EXPECT_TRUE(PauseButton::IsPaused);
    Widget("Autopilot")->SetActive(false);  // it holds the pointer at the tower
    engine.StepFrames(120);
    Click("WizardPopUp/PopUp/Fight");
    EXPECT_FALSE(PauseButton::IsPaused);
    EXPECT_EQ(rt::GameObject::Find("WizardPopUp/PopUp"), nullptr);
}

TEST_F(GameFlowTest, AnEndlessRunsCoinsEndUpInTheWallet) {
    rt::Prefs::SetString(ConstStrings::CharacterName, "Ada");
    AddAutopilot();
    ASSERT_TRUE(engine.LoadSceneNow("MainMenu"));
    engine.StepFrames(60);
    Click("Menu/Endless");
    ASSERT_TRUE(Until("Loading"));
    EXPECT_EQ(Loading::m_DestinationLevel, "Endless");
    engine.StepSeconds(3.1f);
    Click("LoadingUI/Continue");
    ASSERT_TRUE(Until("Endless"));
    engine.Step();
    ASSERT_TRUE(UntilTrue([] { return CoinTracker::NumCoins >= 3.f; }, 60.f)) << "coins gathered on the climb";

    // The run ends with a fall off the screen.
    Mediator* m = Mediator::Instance();
    ASSERT_TRUE(m && m->Player);
    rt::Transform& t = m->Player->transform();
    t.SetPosition(t.position() - glm::vec3(0.f, 40.f, 0.f));
    m->Player->GetComponent<rt::Rigidbody>()->SetVelocity({0.f, -20.f, 0.f});
    const float coins = CoinTracker::NumCoins;
    rt::GameObject* panel = rt::GameObject::Find("EndlessEnd");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(UntilTrue([] { return rt::GameObject::Find("EndlessEnd/Panel") != nullptr; }, 3.f))
        << "the endless end screen, not the level's fail screen";
    engine.Step();
    EXPECT_EQ(rt::GameObject::Find("PlayRig/HUD/LevelFailed"), nullptr);
    EXPECT_EQ(Bank::Instance().GetWalletMoney(), coins);
    EXPECT_EQ(Bank::Instance().GetInGameCollectedMoney(), coins);
    EXPECT_EQ(Widget("EndlessEnd/Panel/Coins")->GetComponent<rt::Text>()->text, std::to_string(static_cast<int>(coins)));
    EXPECT_GT(rt::Prefs::GetFloat("BEST_HEIGHT_Endless"), 10.f) << "the best height is kept";
    EXPECT_NE(Widget("EndlessEnd/Panel/Best")->GetComponent<rt::Text>()->text, "0.0 ft");
    Click("EndlessEnd/Panel/Menu");
    ASSERT_TRUE(Until("MainMenu", 3.f));
    EXPECT_EQ(Bank::Instance().GetWalletMoney(), coins) << "banked once";
}

// The click that enters a level leaves the pointer on that button, well off the climber: the tower
// stands still until the pointer moves, turns when it does, and rests when the pointer leaves the
// window.
TEST_F(GameFlowTest, ThePointerLeftOnTheButtonSteersOnlyOnceItMovesAndNotFromOutsideTheWindow) {
    rt::Prefs::SetString(ConstStrings::CharacterName, "Ada");
    ASSERT_TRUE(engine.LoadSceneNow("World_1"));
    engine.StepFrames(60);
    Click("Intro/Climb");
    ASSERT_TRUE(Until("Level_1"));
    const rt::GameObject* tower = rt::GameObject::Find("PlayRig/Tower");
    const rt::GameObject* avatar = rt::GameObject::Find("PlayRig/Avatar");
    ASSERT_TRUE(tower && avatar);
    auto yaw = [&] { return tower->transform().eulerAngles().y; };
    const float still = yaw();
    engine.StepFrames(180);
    EXPECT_NEAR(yaw(), still, 1e-4f) << "a pointer resting where it clicked does not steer";
    EXPECT_TRUE(avatar->activeInHierarchy()) << "and the climber is still on its platform";

    rt::Input::SetMousePosition({static_cast<float>(rt::Screen::width()) * 0.8f, static_cast<float>(rt::Screen::height()) * 0.5f});
    engine.StepFrames(20);
    const float turning = yaw();
    engine.Step();
    EXPECT_GT(std::abs(yaw() - turning), 1.f) << "a moved pointer steers";

    rt::Input::SetMouseInWindow(false);
    engine.StepFrames(120);
    const float rest = yaw();
    engine.StepFrames(10);
    EXPECT_NEAR(yaw(), rest, 1e-4f) << "out of the window the tower comes to rest";
    rt::Input::Reset();
}

}  // namespace
