// The story's pieces in the game's own scenes, headless: the wizard's introduction as a boss scene
// places it (once a run, not again on a retry), the lightning's panel and the crystal it leaves to
// practise on, and the way through each cutscene from the level before it to the loading screen of
// the level after.
#include <glm/geometric.hpp>

#include <string>

#include "abilities/AttackAbility.h"
#include "abilities/AttackableTarget.h"
#include "climb/ControllerManager.h"
#include "climb/PlayerEntity.h"
#include "core/ConstStrings.h"
#include "e2e/StoryFlow.h"
#include "runtime/time/Time.h"

namespace {

class StoryScenesTest : public storye2e::StoryFlowTest {
protected:
    void EnterBoss(int boss) { ASSERT_TRUE(engine.LoadSceneNow("Level_" + std::to_string(boss * 4))); }
};

TEST_F(StoryScenesTest, TheWizardIntroducesEachBossOnceARun) {
    for (int boss = 1; boss <= 4; ++boss) {
        SCOPED_TRACE(boss);
        ASSERT_NO_FATAL_FAILURE(EnterBoss(boss));
        const std::string popUp = "WizardPopUp/PopUp";
        engine.StepSeconds(0.9f);
        EXPECT_FALSE(Shown(popUp));
        engine.StepSeconds(0.2f);
        ASSERT_TRUE(Shown(popUp));
        EXPECT_TRUE(PauseButton::IsPaused);
        EXPECT_FALSE(Shown("Arena/PlayRig/HUD/PauseMenu")) << "the wizard, not the pause menu";
        engine.StepFrames(120);
        Click(popUp + "/Fight");
        EXPECT_FALSE(Shown(popUp));
        EXPECT_FALSE(PauseButton::IsPaused);
        EXPECT_EQ(rt::Time::timeScale(), 1.f);

        // A retry of the same boss in this run: straight to the fight.
        ASSERT_NO_FATAL_FAILURE(EnterBoss(boss));
        engine.StepSeconds(2.f);
        EXPECT_FALSE(Shown(popUp));
        EXPECT_FALSE(PauseButton::IsPaused);
    }
}

// In the last fight the wizard's lightning strikes beside the climber: a save without lightning of its
// own is not shown the panel of a first use.
TEST_F(StoryScenesTest, TheAllysLightningIsNotTheClimbersFirstUse) {
    *FirstTimeDragon::FlagFor(3) = false;  // the wizard has spoken
    ASSERT_TRUE(engine.LoadSceneNow("Level_16"));
    engine.StepSeconds(8.f);
    EXPECT_FALSE(Shown("Arena/PlayRig/FirstTimeTutorials/AttackPanelStandalone"));
    EXPECT_FALSE(PauseButton::IsPaused);
    EXPECT_EQ(rt::Prefs::GetInt(ConstStrings::FirstTimeAttack, 0), 0);
}

// A save with its first lightning level: five seconds into the climb the panel holds the game; the
// close button lets it go on and leaves a crystal ten units over the climber that the lightning can
// strike. The next climb of that save shows no panel.
TEST_F(StoryScenesTest, TheLightningsPanelComesOnceASaveAndLeavesACrystalToStrike) {
    rt::Prefs::SetInt(ConstStrings::CurrentAttackLevel, 1);
    ASSERT_TRUE(engine.LoadSceneNow("Level_2"));
    const std::string panel = "PlayRig/FirstTimeTutorials/AttackPanelStandalone";
    engine.StepSeconds(4.8f);
    EXPECT_FALSE(Shown(panel));
    ASSERT_TRUE(Until([&] { return Shown(panel); }, 0.5f));
    EXPECT_EQ(rt::Prefs::GetInt(ConstStrings::FirstTimeAttack), 1);
    EXPECT_EQ(rt::Time::timeScale(), 0.f);
    const Mediator* m = Mediator::Instance();
    ASSERT_TRUE(m && m->Player && m->Tower);
    // Where the crystal should float, in the tower's own frame (the tower turns on under it).
    const rt::Transform& tower = m->Tower->transform();
    const glm::vec3 expected = tower.InverseTransformPoint(m->Player->transform().position() + glm::vec3(0.f, 10.f, 0.f));
    Click(panel + "/Close");
    EXPECT_FALSE(Shown(panel));
    EXPECT_EQ(rt::Time::timeScale(), 1.f);
    engine.Step();  // the crystal's target joins the lightning's list as it starts
    const AttackableTarget* crystal = nullptr;
    for (const auto& t : AttackAbility::allTargets)
        if (t && glm::distance(tower.InverseTransformPoint(t->transform().position()), expected) < 0.01f) crystal = t.get();
    ASSERT_NE(crystal, nullptr) << "a crystal to practise on, ten units over the climber";
    EXPECT_EQ(crystal->transform().parent()->parent(), &tower) << "it turns with the tower";
    EXPECT_LE(crystal->GetDistance(), 15.f) << "within the lightning's reach";

    ASSERT_TRUE(engine.LoadSceneNow("Level_2"));
    engine.StepSeconds(7.f);
    EXPECT_FALSE(Shown(panel)) << "once a save";
    EXPECT_EQ(rt::Time::timeScale(), 1.f);
}

// From each level's win screen (or the Vale's last roof) by the cutscene's panels to the loading
// screen of the level it stands before.
TEST_F(StoryScenesTest, EachCutsceneLeadsFromTheLevelBeforeToTheLoadingScreenOfTheNext) {
    rt::Prefs::SetString(ConstStrings::CharacterName, "Ada");
    const struct {
        const char* level;
        int cutscene, pages;
        const char* next;
    } ways[] = {{"Level_1", 1, 4, "Level_2"}, {"Level_2", 2, 3, "Level_3"}, {"Level_5", 4, 4, "Level_6"}};
    for (const auto& w : ways) {
        SCOPED_TRACE(w.level);
        ASSERT_TRUE(engine.LoadSceneNow(w.level));
        engine.StepFrames(30);
        // As the level's end puts up its win screen.
        Mediator::Instance()->WinScreen->SetActive(true);
        engine.StepFrames(10);
        Click("PlayRig/HUD/WinScreen/PlayAgain");
        const std::string cutscene = "Cutscene_" + std::to_string(w.cutscene);
        ASSERT_TRUE(UntilScene(cutscene, 3.f));
        ASSERT_TRUE(Until([] { return Shown("Story/Text/Page1"); }, 2.f));
        EXPECT_EQ(Loading::m_DestinationLevel, w.next);
        engine.Step();
        for (int page = 2; page <= w.pages; ++page) {
            Click("Story/Text/Continue");
            EXPECT_TRUE(Shown("Story/Text/Page" + std::to_string(page)));
        }
        Click("Story/Text/Continue");
        Click("Story/Text/Continue");  // once more while the screen fades
        ASSERT_TRUE(UntilScene("Loading", 3.f));
        EXPECT_EQ(Loading::m_DestinationLevel, w.next);
    }
}

}  // namespace
