// The guided tutorial from an empty save, by injected clicks only: start-up, the main menu's
// question, character creation, the map pointing at level one, level one with its four pop-ups
// (the autopilot climbs once they are read), the win screen's way back to the map, the map
// pointing at the shop, the shop's tour, and the map's closing panel, which ends the tutorial with
// its flags where they belong. A second start of the game (a new process: the flags as at start,
// the save kept) asks nothing and points at nothing.
#include <string>

#include "climb/Autopilot.h"
#include "core/ConstStrings.h"
#include "e2e/CharacterFlow.h"
#include "e2e/StoryFlow.h"
#include "levels/LevelEndTrigger.h"
#include "runtime/time/Time.h"

namespace {

class GuidedTutorialTest : public storye2e::StoryFlowTest {
protected:
    static bool Clickable(const std::string& path) { return chare2e::Interactable(path); }
};

TEST_F(GuidedTutorialTest, ANewPlayerIsGuidedFromTheQuestionToTheClosingPanelAndNeverAgain) {
    ASSERT_TRUE(engine.LoadSceneNow("Splash"));
    ASSERT_TRUE(UntilScene("MainMenu", 5.f));
    engine.StepFrames(60);

    // The question; yes leaves only the story button, with the arrow at it.
    ASSERT_TRUE(Shown("Menu/TutorialQuestion"));
    EXPECT_FALSE(Clickable("Menu/Endless"));
    EXPECT_FALSE(Clickable("Menu/Shop"));
    Click("Menu/TutorialQuestion/Window/Yes");
    EXPECT_FALSE(Shown("Menu/TutorialQuestion"));
    EXPECT_TRUE(Tutorial::m_PlayTutorial);
    EXPECT_TRUE(Shown("Menu/Story/TutorialArrow"));
    EXPECT_FALSE(Clickable("Menu/Endless"));
    Click("Menu/Story");
    ASSERT_TRUE(UntilScene("CharacterCreation", 2.5f));
    chare2e::EnterCharacter(engine, 1, 3, "Wren");
    ASSERT_TRUE(UntilScene("StoryMenu", 2.5f)) << "creation leads to the map while the tutorial runs";

    // The map, phase one: level one's arrow, no shop and no way back.
    engine.StepFrames(60);
    EXPECT_TRUE(Shown("MapUI/Levels/L1/TutorialArrow"));
    EXPECT_FALSE(Shown("MapUI/Back"));
    EXPECT_FALSE(Clickable("MapUI/Shop"));
    EXPECT_TRUE(Tutorial::m_PhaseOneComplete);
    Click("MapUI/Levels/L1");
    ASSERT_TRUE(UntilScene("Loading"));
    engine.StepSeconds(3.1f);
    Click("LoadingUI/Continue");
    ASSERT_TRUE(UntilScene("World_1"));
    engine.StepFrames(60);
    Click("Intro/Climb");
    ASSERT_TRUE(UntilScene("Level_1"));

    // Level one: the four pop-ups, each over the paused climb until its button is pressed.
    EXPECT_FALSE(Clickable("PlayRig/HUD/PauseMenu/Menu")) << "no way out to a menu";
    const char* numbers[] = {"One", "Two", "Three", "Four"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        const std::string popUp = std::string("Tutorial/PopUp") + numbers[i] + "Standalone";
        ASSERT_TRUE(Until([&] { return Shown(popUp); }, 12.f));
        EXPECT_FALSE(Shown(std::string("Tutorial/PopUp") + numbers[i] + "Mobile"));
        engine.StepFrames(120);
        EXPECT_EQ(rt::Time::timeScale(), 0.f);
        EXPECT_TRUE(Shown(popUp));
        Click("Tutorial/Continue");
        EXPECT_EQ(rt::Time::timeScale(), 1.f);
        engine.StepSeconds(0.3f);
        EXPECT_FALSE(Shown(popUp));
    }
    EXPECT_TRUE(Tutorial::m_PopUpFourComplete);

    // Read: the autopilot climbs to the roof; the win screen shuts the next level and points back
    // to the map.
    rt::GameObject* pilot = rt::GameObject::Create("Autopilot");
    pilot->AddComponent<Autopilot>();
    rt::DontDestroyOnLoad(pilot);
    ASSERT_TRUE(Until([] { return LevelEndTrigger::LevelComplete; }, 120.f)) << "the autopilot reaches the roof";
    ASSERT_TRUE(Until([&] { return Shown("PlayRig/HUD/WinScreen"); }, 20.f));
    rt::Destroy(pilot);
    engine.StepFrames(20);
    EXPECT_TRUE(Shown("PlayRig/HUD/WinScreen/TutorialArrow"));
    EXPECT_FALSE(Clickable("PlayRig/HUD/WinScreen/PlayAgain"));
    Click("PlayRig/HUD/WinScreen/Menu");
    ASSERT_TRUE(UntilScene("StoryMenu", 3.f));

    // Phase two: the shop's arrow; the levels wait.
    engine.StepFrames(60);
    EXPECT_TRUE(Shown("MapUI/Shop/TutorialArrow"));
    EXPECT_FALSE(Shown("MapUI/Levels/L1/TutorialArrow"));
    EXPECT_FALSE(Clickable("MapUI/Levels/L1"));
    EXPECT_FALSE(Clickable("MapUI/Levels/L2"));
    EXPECT_TRUE(Clickable("MapUI/Shop"));
    EXPECT_TRUE(Tutorial::m_PhaseTwoComplete);
    Click("MapUI/Shop");
    ASSERT_TRUE(UntilScene("Shop", 3.f));

    // The shop's tour: bank, shop, customisation, then the way back to the map.
    engine.StepFrames(40);
    for (const char* focus : {"Shop/BankFocus", "Shop/ShopFocus", "Shop/CustomizationFocusStandalone"}) {
        SCOPED_TRACE(focus);
        EXPECT_TRUE(Shown(focus));
        EXPECT_TRUE(Shown("Shop/TutorialCover"));
        EXPECT_FALSE(Shown("Shop/Header/Back/TutorialArrow"));
        Click("Shop/TutorialContinue");
        EXPECT_FALSE(Shown(focus));
    }
    EXPECT_FALSE(Shown("Shop/TutorialContinue"));
    EXPECT_FALSE(Shown("Shop/TutorialCover"));
    EXPECT_TRUE(Shown("Shop/Header/Back/TutorialArrow"));
    Click("Shop/Header/Back");
    ASSERT_TRUE(UntilScene("StoryMenu", 3.f)) << "the shop's back button leads to the map";

    // Phase three: the closing panel, and the tutorial is over.
    engine.StepFrames(60);
    ASSERT_TRUE(Shown("MapUI/TutorialEnd"));
    Click("MapUI/TutorialEnd/Window/Close");
    EXPECT_FALSE(Shown("MapUI/TutorialEnd"));
    EXPECT_FALSE(Tutorial::m_PlayTutorial);
    EXPECT_TRUE(Tutorial::m_PhaseOneComplete);
    EXPECT_TRUE(Tutorial::m_PhaseTwoComplete);
    EXPECT_TRUE(Tutorial::m_PopUpOneComplete && Tutorial::m_PopUpTwoComplete && Tutorial::m_PopUpThreeComplete &&
                Tutorial::m_PopUpFourComplete);
    EXPECT_TRUE(Tutorial::m_FirstTimeSeeingDragonOne && Tutorial::m_FirstTimeSeeingDragonFour) << "no boss met yet";
    EXPECT_EQ(rt::Prefs::GetString(ConstStrings::CharacterName), "Wren");
    EXPECT_TRUE(Shown("MapUI/Back"));
    EXPECT_TRUE(Clickable("MapUI/Levels/L2")) << "the map is the player's own now";

    // A second start: the flags as a new process has them, the save kept.
    storytest::ResetTutorial();
    ASSERT_TRUE(engine.LoadSceneNow("Splash"));
    ASSERT_TRUE(UntilScene("MainMenu", 5.f));
    engine.StepFrames(60);
    EXPECT_FALSE(Tutorial::m_PlayTutorial);
    EXPECT_FALSE(Shown("Menu/TutorialQuestion"));
    EXPECT_TRUE(Clickable("Menu/Endless"));
    Click("Menu/Story");
    ASSERT_TRUE(UntilScene("StoryMenu", 2.5f)) << "straight to the map: the character exists";
    engine.StepFrames(60);
    EXPECT_FALSE(Shown("MapUI/Levels/L1/TutorialArrow"));
    EXPECT_FALSE(Shown("MapUI/Shop/TutorialArrow"));
    EXPECT_FALSE(Shown("MapUI/TutorialEnd"));
    EXPECT_TRUE(Clickable("MapUI/Shop"));
    EXPECT_FALSE(Tutorial::m_PhaseOneComplete) << "nothing of the tutorial runs again";
}

}  // namespace
