// The wizard's introduction of each boss: a second into the boss level the game pauses under the
// pop-up, its button resumes play; each boss is introduced once while the application runs (not
// on a retry), again after a restart, and a scene naming no boss never shows it.
#include "StoryRig.h"

#include "climb/PauseButton.h"
#include "story/FirstTimeDragon.h"
#include "story/FirstTimeDragonBtn.h"

namespace storytest {
namespace {

class BossIntroTest : public StoryTest {
protected:
    void SetUp() override { BuildPausableRig(); }

    // The boss level's intro, as a scene starts it; the pop-up, hidden.
    rt::GameObject* Enter(int boss) {
        rt::GameObject* popUp = Hidden("WizardPopUp");
        rt::GameObject* go = Inactive("BossIntro");
        auto* intro = go->AddComponent<FirstTimeDragon>();
        intro->m_PauseBtn = pause;
        intro->m_PauseMenu = pauseMenu;
        intro->m_WizardPopUp = popUp;
        intro->m_Scene = boss;
        go->SetActive(true);
        return popUp;
    }
    void Leave(rt::GameObject* popUp) {
        rt::Destroy(popUp);
        rt::Destroy(rt::GameObject::Find("BossIntro"));
        pause->SetPaused(false);
        engine.Step();
    }
};

TEST_F(BossIntroTest, EachBossIsIntroducedOnceARunAfterASecond) {
    for (int boss = 0; boss < 4; ++boss) {
        SCOPED_TRACE(boss);
        rt::GameObject* popUp = Enter(boss);
        engine.Step();
        engine.StepSeconds(0.9f);
        EXPECT_FALSE(Shown(popUp));
        EXPECT_FALSE(*FirstTimeDragon::FlagFor(boss)) << "spent as the pop-up is scheduled";
        engine.StepSeconds(0.2f);
        EXPECT_TRUE(Shown(popUp));
        EXPECT_TRUE(Paused());
        EXPECT_FALSE(Shown(pauseMenu));
        engine.StepFrames(300);
        EXPECT_TRUE(Shown(popUp)) << "however long the player reads";

        auto* button = rt::GameObject::Create("Understood")->AddComponent<FirstTimeDragonBtn>();
        button->m_PauseBtn = pause;
        button->OnClick();
        EXPECT_FALSE(Paused());
        rt::Destroy(&button->gameObject());
        Leave(popUp);

        // Again (a retry, or a later visit in the same run): no pop-up.
        popUp = Enter(boss);
        engine.StepSeconds(2.f);
        EXPECT_FALSE(Shown(popUp));
        EXPECT_FALSE(Paused());
        Leave(popUp);
    }

    // After a restart every boss is new again; a scene whose boss is not one of the four never asks.
    ResetTutorial();
    for (const int scene : {-1, 4, 17}) {
        rt::GameObject* popUp = Enter(scene);
        engine.StepSeconds(2.f);
        EXPECT_FALSE(Shown(popUp)) << scene;
        Leave(popUp);
    }
    rt::GameObject* popUp = Enter(2);
    engine.StepSeconds(1.2f);
    EXPECT_TRUE(Shown(popUp));
    EXPECT_TRUE(Tutorial::m_FirstTimeSeeingDragonOne && Tutorial::m_FirstTimeSeeingDragonFour) << "the others untouched";
}

}  // namespace
}  // namespace storytest
