// The guided tutorial scene by scene: the main menu's question and its two answers, the level map's
// three phases and the pulse of level one's button, level one's timed pop-ups (waits, the pause
// they hold, skipping those already closed, the phone's variants, the end of the level), and the
// shop's steps with their continue button.
#include "StoryRig.h"

#include <cmath>
#include <vector>

#include "climb/PauseButton.h"
#include "levels/LevelEndTrigger.h"
#include "runtime/physics/BoxCollider.h"
#include "story/SignalTutorial.h"
#include "story/TutorialBtn.h"
#include "story/TutorialManager.h"
#include "story/TutorialShopContinueBtn.h"

namespace storytest {
namespace {

using Scene = TutorialManager::m_SceneEnum;

class TutorialTest : public StoryTest {
protected:
    // A manager of `scene`, filled by `set` before it wakes.
    TutorialManager* Manager(Scene scene, const std::function<void(TutorialManager&)>& set) {
        rt::GameObject* go = Inactive("Tutorial");
        auto* m = go->AddComponent<TutorialManager>();
        m->m_Scene = scene;
        set(*m);
        go->SetActive(true);
        return m;
    }
};

TEST_F(TutorialTest, TheMainMenuAsksANewPlayerAndTheAnswerSetsTheFlag) {
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        Reset();
        Tutorial::m_PlayTutorial = true;
        std::vector<rt::Ref<rt::GameObject>> buttons = {ButtonObject("Endless"), ButtonObject("Shop")};
        rt::GameObject* question = Hidden("Question");
        rt::GameObject* arrow = Hidden("Arrow");
        Manager(Scene::mainMenu, [&](TutorialManager& m) {
            m.m_Buttons = buttons;
            m.m_FirstTimeTutorialPopUp = question;
        });
        engine.Step();
        EXPECT_TRUE(Shown(question));
        for (const auto& b : buttons) EXPECT_FALSE(Clickable(b.get())) << "the menu waits for the answer";

        auto* answer = rt::GameObject::Create("Answer")->AddComponent<TutorialBtn>();
        answer->m_PlayTutorial = yes;
        answer->m_Buttons = buttons;
        answer->m_Arrow = arrow;
        answer->OnClick();
        EXPECT_EQ(Tutorial::m_PlayTutorial, yes);
        EXPECT_EQ(Shown(arrow), yes);
        for (const auto& b : buttons) EXPECT_EQ(Clickable(b.get()), !yes) << "yes keeps the others shut";
    }

    // A player the tutorial is not for, or one past the map's first phase, is not asked.
    for (const bool phaseOne : {false, true}) {
        Reset();
        Tutorial::m_PlayTutorial = phaseOne;
        Tutorial::m_PhaseOneComplete = phaseOne;
        rt::GameObject* button = ButtonObject("Endless");
        rt::GameObject* question = Hidden("Question");
        Manager(Scene::mainMenu, [&](TutorialManager& m) {
            m.m_Buttons = {button};
            m.m_FirstTimeTutorialPopUp = question;
        });
        engine.Step();
        EXPECT_FALSE(Shown(question));
        EXPECT_TRUE(Clickable(button));
    }
}

// The map as the tutorial's progress leaves it, row by row: off, phase one (level one), phase two
// (the shop), phase three (the closing panel, and the tutorial ends).
TEST_F(TutorialTest, TheMapPointsAtLevelOneThenTheShopThenCloses) {
    struct Row {
        bool play, one, two;
        bool levelArrow, shopArrow, shopClickable, levelsClickable, backShown, endPanel;
        bool playAfter, oneAfter, twoAfter;
    };
    const Row rows[] = {
        {false, true, true, false, false, true, true, true, false, false, true, true},
        {true, false, false, true, false, false, true, false, false, true, true, false},
        {true, true, false, false, true, true, false, false, false, true, true, true},
        {true, true, true, false, false, true, true, true, true, false, true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.play) + std::to_string(r.one) + std::to_string(r.two));
        Reset();
        Tutorial::m_PlayTutorial = r.play;
        Tutorial::m_PhaseOneComplete = r.one;
        Tutorial::m_PhaseTwoComplete = r.two;
        rt::GameObject* back = ButtonObject("Back");
        rt::GameObject* shop = ButtonObject("Shop");
        rt::GameObject* levelOne = ButtonObject("L1", rt::Color(0.f, 0.6f, 0.2f));
        rt::GameObject* levelTwo = ButtonObject("L2");
        auto* collider = levelTwo->AddComponent<rt::BoxCollider>();
        rt::GameObject* levelArrow = rt::GameObject::Create("LevelArrow");  // shown in the scene: hidden at start
        rt::GameObject* shopArrow = rt::GameObject::Create("ShopArrow");
        rt::GameObject* end = Hidden("End");
        Manager(Scene::storyMenu, [&](TutorialManager& m) {
            m.m_BackBtn = back;
            m.m_ShopBtn = shop;
            m.m_LevelOneBtn = levelOne;
            m.m_LevelOneCollider = levelOne;
            m.m_LevelTwoCollider = levelTwo;
            m.m_TutorialArrow = levelArrow;
            m.m_ShopArrow = shopArrow;
            m.m_EndTutorialPanel = end;
        });
        engine.Step();
        EXPECT_EQ(Shown(levelArrow), r.levelArrow);
        EXPECT_EQ(Shown(shopArrow), r.shopArrow);
        EXPECT_EQ(Clickable(shop), r.shopClickable);
        EXPECT_EQ(Clickable(levelOne), r.levelsClickable);
        EXPECT_EQ(Clickable(levelTwo), r.levelsClickable);
        EXPECT_EQ(collider->enabled(), r.levelsClickable);
        EXPECT_EQ(Shown(back), r.backShown);
        EXPECT_EQ(Shown(end), r.endPanel);
        EXPECT_EQ(Tutorial::m_PlayTutorial, r.playAfter);
        EXPECT_EQ(Tutorial::m_PhaseOneComplete, r.oneAfter);
        EXPECT_EQ(Tutorial::m_PhaseTwoComplete, r.twoAfter);
        for (rt::GameObject* o : {back, shop, levelOne, levelTwo, levelArrow, shopArrow, end}) rt::Destroy(o);
        rt::Destroy(rt::GameObject::Find("Tutorial"));
        engine.Step();
    }
}

TEST_F(TutorialTest, LevelOnesButtonPulsesToDarkGreyAndBackEveryTwoSecondsInPhaseOneOnly) {
    const rt::Color own(0.f, 0.6f, 0.2f);
    auto image = [](rt::GameObject* go) { return go->GetComponent<rt::Image>()->color; };
    Tutorial::m_PlayTutorial = true;
    rt::GameObject* levelOne = ButtonObject("L1", own);
    Manager(Scene::storyMenu, [&](TutorialManager& m) { m.m_LevelOneBtn = levelOne; });
    engine.Step();
    EXPECT_EQ(Tutorial::m_PhaseOneComplete, true);
    float darkest = 1.f, lightest = 0.f;
    for (int i = 0; i < 240; ++i) {
        engine.Step();
        const rt::Color c = image(levelOne);
        darkest = std::min(darkest, c.g);
        lightest = std::max(lightest, c.g);
        EXPECT_NEAR(c.r, 0.25f * (c.g - 0.6f) / (0.25f - 0.6f), 1e-3f) << "a blend of the two colours";
    }
    EXPECT_NEAR(darkest, 0.25f, 0.01f);
    EXPECT_NEAR(lightest, 0.6f, 0.01f);
    // One second into a period it is at its darkest, after two back at its own colour.
    const float phase = std::fmod(rt::Time::time(), 2.f);
    const float t = phase <= 1.f ? phase : 2.f - phase;
    EXPECT_NEAR(image(levelOne).g, 0.6f + (0.25f - 0.6f) * t, 1e-3f);

    // Phase two leaves the button as it is.
    rt::Destroy(rt::GameObject::Find("Tutorial"));
    engine.Step();
    levelOne->GetComponent<rt::Image>()->color = own;
    Manager(Scene::storyMenu, [&](TutorialManager& m) { m.m_LevelOneBtn = levelOne; });
    engine.StepFrames(50);
    EXPECT_EQ(image(levelOne), own);
}

// Level one: the rig with a pause button and menu, four pop-ups in both variants and a continue
// button, the failed screen's menu button and the pause menu's.
class TutorialLevelOneTest : public TutorialTest {
protected:
    void SetUp() override {
        BuildPausableRig();
        continueBtn = Hidden("Continue");
        for (int i = 0; i < 4; ++i) {
            phone[i] = Hidden("PopUpMobile" + std::to_string(i + 1));
            desktop[i] = Hidden("PopUpStandalone" + std::to_string(i + 1));
        }
        failedMenu = ButtonObject("FailedMenu");
        pausedMenu = ButtonObject("PausedMenu");
        next = ButtonObject("NextLevel");
        arrow = Hidden("CompletionArrow");
    }

    TutorialManager* Start() {
        return Manager(Scene::levelOne, [&](TutorialManager& m) {
            m.m_PauseMenu = pauseMenu;
            m.m_PauseBtn = &pause->gameObject();
            m.m_ContinueBtn = continueBtn;
            m.m_PopUpOneMobile = phone[0];
            m.m_PopUpOneStandalone = desktop[0];
            m.m_PopUpTwoMobile = phone[1];
            m.m_PopUpTwoStandalone = desktop[1];
            m.m_PopUpThreeMobile = phone[2];
            m.m_PopUpThreeStandalone = desktop[2];
            m.m_PopUpFourMobile = phone[3];
            m.m_PopUpFourStandalone = desktop[3];
            m.m_FailedMenuBtn = failedMenu;
            m.m_PausedMenuBtn = pausedMenu;
            m.m_CompletionNextLevelBtn = next;
            m.m_LevelOneCompletionArrow = arrow;
            for (int i = 0; i < 4; ++i) {
                m.m_PopUpList.emplace_back(phone[i]);
                m.m_PopUpList.emplace_back(desktop[i]);
            }
        });
    }

    // Game seconds pass (none while paused); real frames step either way.
    void Seconds(float s) { engine.StepSeconds(s); }
    // What the continue button does.
    void Continue() { pause->SetPaused(false); }

    rt::GameObject* continueBtn = nullptr;
    rt::GameObject* phone[4] = {};
    rt::GameObject* desktop[4] = {};
    rt::GameObject* failedMenu = nullptr;
    rt::GameObject* pausedMenu = nullptr;
    rt::GameObject* next = nullptr;
    rt::GameObject* arrow = nullptr;
};

TEST_F(TutorialLevelOneTest, FourPopUpsEachAfterItsWaitHoldThePauseUntilContinued) {
    Tutorial::m_PlayTutorial = true;
    Start();
    engine.Step();
    EXPECT_FALSE(Clickable(failedMenu)) << "no way to a menu from level one";
    EXPECT_FALSE(Clickable(pausedMenu));
    bool* flags[] = {&Tutorial::m_PopUpOneComplete, &Tutorial::m_PopUpTwoComplete, &Tutorial::m_PopUpThreeComplete,
                     &Tutorial::m_PopUpFourComplete};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        const float wait = TutorialManager::kPopUpWaits[i];
        Seconds(wait - 0.1f);
        EXPECT_FALSE(Shown(desktop[i])) << "not before its wait";
        EXPECT_FALSE(Paused());
        Seconds(0.2f);
        EXPECT_TRUE(Shown(desktop[i]));
        EXPECT_FALSE(Shown(phone[i])) << "the desktop's variant on a desktop";
        EXPECT_TRUE(Shown(continueBtn));
        EXPECT_TRUE(Paused());
        EXPECT_FALSE(Shown(pauseMenu)) << "the pause menu is not shown over the pop-up";

        engine.StepFrames(600);  // however long the player reads
        EXPECT_TRUE(Shown(desktop[i]));
        EXPECT_TRUE(Paused());
        EXPECT_FALSE(*flags[i]);

        Continue();
        Seconds(TutorialManager::kHideDelay - 0.1f);
        EXPECT_TRUE(Shown(desktop[i])) << "play runs a moment under it";
        EXPECT_FALSE(Paused());
        Seconds(0.15f);
        EXPECT_FALSE(Shown(desktop[i]));
        EXPECT_FALSE(Shown(continueBtn));
        EXPECT_TRUE(*flags[i]);
    }
    Seconds(20.f);
    EXPECT_FALSE(Paused()) << "nothing after the fourth";
}

TEST_F(TutorialLevelOneTest, ARetryStartsAtTheFirstPopUpNotYetClosedAndAPhoneGetsItsVariants) {
    rt::Platform::Override(rt::RuntimePlatform::Android);
    Tutorial::m_PlayTutorial = true;
    Tutorial::m_PopUpOneComplete = true;
    Tutorial::m_PopUpTwoComplete = true;
    Start();
    engine.Step();
    Seconds(5.8f);
    EXPECT_FALSE(Paused()) << "the closed pop-ups add no wait and no pause";
    Seconds(0.4f);
    EXPECT_TRUE(Paused());
    EXPECT_TRUE(Shown(phone[2]));
    EXPECT_FALSE(Shown(desktop[2]));
}

TEST_F(TutorialLevelOneTest, AWonLevelPointsBackToTheMapAndAFailedOneDropsThePopUps) {
    Tutorial::m_PlayTutorial = true;
    TutorialManager* m = Start();
    engine.Step();
    Seconds(1.1f);
    ASSERT_TRUE(Shown(desktop[0]));

    // The fail screen comes up (as after a last fall) under the pop-up: the pop-ups go.
    rt::GameObject* failScreen = Inactive("Failed");
    failScreen->AddComponent<SignalTutorial>()->m_TutorialManager = m;
    failScreen->SetActive(true);
    engine.Step();
    EXPECT_TRUE(m->m_LevelFailed);
    EXPECT_FALSE(Shown(desktop[0]));
    EXPECT_FALSE(Shown(continueBtn));
    desktop[3]->SetActive(true);  // whatever shows, goes
    engine.Step();
    EXPECT_FALSE(Shown(desktop[3]));
    EXPECT_FALSE(Clickable(failedMenu)) << "and the way out is a retry";

    // Won: the tutorial's first phase is complete, the next level shut, the arrow shown; with the
    // tutorial off the arrow goes.
    Continue();
    LevelEndTrigger::LevelComplete = true;
    Tutorial::m_PhaseOneComplete = false;
    engine.Step();
    EXPECT_TRUE(Tutorial::m_PhaseOneComplete);
    EXPECT_FALSE(Clickable(next));
    EXPECT_TRUE(Shown(arrow));
    Tutorial::m_PlayTutorial = false;
    engine.Step();
    EXPECT_FALSE(Shown(arrow));
}

// A pop-up that falls due once the roof is reached is not put over the celebration (nor is the
// game paused under it); it waits for another try of the level.
TEST_F(TutorialLevelOneTest, NoPopUpComesOnceTheLevelIsWon) {
    Tutorial::m_PlayTutorial = true;
    Tutorial::m_PopUpOneComplete = true;
    Tutorial::m_PopUpTwoComplete = true;
    Start();
    engine.Step();
    Seconds(3.f);
    LevelEndTrigger::LevelComplete = true;
    Seconds(10.f);
    EXPECT_FALSE(Paused());
    for (int i = 2; i < 4; ++i) EXPECT_FALSE(Shown(desktop[i]));
    EXPECT_FALSE(Shown(continueBtn));
    EXPECT_FALSE(Tutorial::m_PopUpThreeComplete);
}

TEST_F(TutorialLevelOneTest, WithTheTutorialOffLevelOneShowsNothing) {
    Start();
    arrow->SetActive(true);
    engine.Step();
    Seconds(20.f);
    EXPECT_FALSE(Paused());
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(Shown(desktop[i]));
    EXPECT_FALSE(Shown(arrow));
    EXPECT_TRUE(Clickable(failedMenu));
}

// The shop's steps: bank, shop, the customisation panel of the platform, then the way back to the
// map; the fourth and later presses of continue change nothing.
TEST_F(TutorialTest, TheShopStepsRunOnContinueAndEndWithTheWayBackToTheMap) {
    for (const bool onPhone : {false, true}) {
        SCOPED_TRACE(onPhone ? "phone" : "desktop");
        Reset();
        if (onPhone) rt::Platform::Override(rt::RuntimePlatform::IPhone);
        Tutorial::m_PlayTutorial = true;
        Tutorial::m_PhaseOneComplete = true;
        rt::GameObject* bank = Hidden("BankFocus");
        rt::GameObject* wares = Hidden("ShopFocus");
        rt::GameObject* custPhone = Hidden("CustomizationMobile");
        rt::GameObject* custDesktop = Hidden("CustomizationStandalone");
        rt::GameObject* backArrow = rt::GameObject::Create("BackArrow");
        rt::GameObject* cover = Hidden("Cover");
        rt::GameObject* next = Hidden("Continue");
        TutorialManager* m = Manager(Scene::storeMenu, [&](TutorialManager& t) {
            t.m_BankFocus = bank;
            t.m_ShopFocus = wares;
            t.m_CustomizationFocusMobile = custPhone;
            t.m_CustomizationFocusStandalone = custDesktop;
            t.m_BackBtnArrow = backArrow;
            t.m_StoreTutorialCollider = cover;
            t.m_StoreContinueBtn = next;
        });
        next->SetActive(false);
        auto* button = Inactive("ContinueButton")->AddComponent<TutorialShopContinueBtn>();
        button->m_TutorialObject = &m->gameObject();
        button->gameObject().SetActive(true);
        engine.Step();
        rt::GameObject* cust = onPhone ? custPhone : custDesktop;
        rt::GameObject* other = onPhone ? custDesktop : custPhone;
        auto shown = [&] {
            return std::vector<bool>{Shown(bank), Shown(wares), Shown(cust), Shown(other), Shown(backArrow),
                                     Shown(cover), Shown(next)};
        };
        EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, false, false, true, true})) << "step 1";
        button->OnClick();
        EXPECT_EQ(shown(), (std::vector<bool>{false, true, false, false, false, true, true})) << "step 2";
        button->OnClick();
        EXPECT_EQ(shown(), (std::vector<bool>{false, false, true, false, false, true, true})) << "step 3";
        EXPECT_FALSE(Loading::m_ReturnToStory);
        button->OnClick();
        EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false, true, false, false})) << "step 4";
        EXPECT_TRUE(Loading::m_ReturnToStory) << "back leads to the map";
        for (int extra = 0; extra < 3; ++extra) button->OnClick();
        EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false, true, false, false})) << "no more steps";
        for (rt::GameObject* o : {bank, wares, custPhone, custDesktop, backArrow, cover, next, &m->gameObject(),
                                  &button->gameObject()})
            rt::Destroy(o);
        engine.Step();
    }

    // Before the map's first phase (or with the tutorial off) the shop runs no step.
    Reset();
    Tutorial::m_PlayTutorial = true;
    rt::GameObject* bank = Hidden("BankFocus");
    Manager(Scene::storeMenu, [&](TutorialManager& t) { t.m_BankFocus = bank; });
    engine.Step();
    EXPECT_FALSE(Shown(bank));
}

}  // namespace
}  // namespace storytest
