// Pausing and resuming: the time scale, the flags, the menu, the abilities, and what a pause does
// to timers and timed sequences; the resume button, the tutorial's unpause and leaving a scene
// while paused.
#include "climb/PauseMenu.h"
#include "climb/ResumeButton.h"
#include "climb/TowerControllerPC.h"
#include "climb/UnpauseClick.h"
#include "core/Timer.h"
#include "runtime/input/Input.h"
#include "support/PlayRig.h"

namespace {

using playtest::PlayTest;

// Counts the ends of a game-time and a real-time wait started together.
class Waiter : public rt::Component {
public:
    int gameDone = 0, realDone = 0;
    // Starts both waits in the same call, so any difference between the two counters comes from
    // the clock each one follows. A counter goes up only once its wait is over.
    void Begin(float seconds) {
        StartSequence(Game(seconds));
        StartSequence(Real(seconds));
    }

private:
    rt::Co Game(float s) {
        auto w = rt::WaitSeconds(s);
        co_await w;
        ++gameDone;
    }
    rt::Co Real(float s) {
        auto w = rt::WaitRealSeconds(s);
        co_await w;
        ++realDone;
    }
};

class PauseTest : public PlayTest {
protected:
    // The menu is made first and hidden, because adding a PauseMenu clears Pause::m_IsPaused at
    // once. The mediator gets it before a test pauses, as it is the menu ExpectPaused looks at.
    void SetUp() override {
        BuildRig();
        menu = rt::GameObject::Create("PauseMenu");
        menu->AddComponent<PauseMenu>();
        menu->SetActive(false);
        mediator->PauseMenu = menu;
        pause = rt::GameObject::Create("PauseButton")->AddComponent<PauseButton>();
        engine.Step();
    }
    // One frame down and one up, so that two calls in a row are two presses: the first pauses and
    // the second resumes.
    void Key(rt::Key k) {
        rt::Input::SetKey(k, true);
        engine.Step();
        rt::Input::SetKey(k, false);
        engine.Step();
    }
    // A pause is spread over two static flags, the time scale, the menu and the abilities. They
    // are checked together because a change to one alone leaves the game half paused.
    void ExpectPaused(bool paused) {
        EXPECT_EQ(PauseButton::IsPaused, paused);
        EXPECT_EQ(Pause::m_IsPaused, paused);
        EXPECT_EQ(rt::Time::timeScale(), paused ? 0.f : 1.f);
        EXPECT_EQ(menu->activeSelf(), paused);
        EXPECT_EQ(ability->deactivated, paused);
    }

    rt::GameObject* menu = nullptr;
    PauseButton* pause = nullptr;
};

TEST_F(PauseTest, PausingStopsGameTimeShowsTheMenuAndHoldsTheAbilities) {
    // Twice the usual frame length, so that PrevDelta can be told from the ordinary 1/60 s that
    // the Escape press further down records.
    engine.Frame(2 * rt::Engine::kFrameNanos60);  // a slow frame: 1/30 s
    pause->OnClick();
    ExpectPaused(true);
    EXPECT_NEAR(PauseButton::PrevDelta, 1.f / 30.f, 1e-6f) << "the frame's delta at the moment of pausing";
    pause->OnClick();
    ExpectPaused(false);

    Key(rt::Key::Escape);
    ExpectPaused(true);
    EXPECT_NEAR(PauseButton::PrevDelta, 1.f / 60.f, 1e-6f);
    Key(rt::Key::Escape);
    ExpectPaused(false);
}

TEST_F(PauseTest, APauseHoldsGameTimeTimersAndWaitsButNotRealTimeOnes) {
    Timer game(Timer::TimerType::Scalable, 1.f), real(Timer::TimerType::Unscalable, 1.f);
    game.activateTimer();
    real.activateTimer();
    auto* waiter = rt::GameObject::Create("Waiter")->AddComponent<Waiter>();
    waiter->Begin(1.f);
    // Half a second passes for both clocks. The 60 paused frames then add a second of real time
    // and no game time, so the real-time timer and wait are past their 1 s while the others stand
    // at 0.5 s.
    engine.StepFrames(30);
    pause->SetPaused(true);
    engine.StepFrames(60);
    EXPECT_FALSE(game.checkTimer());
    EXPECT_TRUE(real.checkTimer());
    EXPECT_EQ(waiter->gameDone, 0);
    EXPECT_EQ(waiter->realDone, 1);
    pause->SetPaused(false);
    // 30 + 29 frames are just short of a second of game time. The three frames that follow pass it
    // with some room for rounding in the summed deltas.
    engine.StepFrames(29);
    EXPECT_EQ(waiter->gameDone, 0) << "half a second of game time was still to go";
    engine.StepFrames(3);
    EXPECT_EQ(waiter->gameDone, 1);
    EXPECT_TRUE(game.checkTimer());
}

TEST_F(PauseTest, ResumeButtonAndMenuCreation) {
    pause->SetPaused(true);
    auto* resume = rt::GameObject::Create("Resume")->AddComponent<ResumeButton>();
    // The field holds the button's object, and the click looks for the PauseButton on it. With no
    // object set, the click logs a message and does nothing worse.
    resume->m_PauseBtn = &pause->gameObject();
    resume->OnClick();
    ExpectPaused(false);

    rt::LogCapture log;
    resume->m_PauseBtn = nullptr;
    resume->OnClick();
    EXPECT_TRUE(log.Contains("carries no PauseButton"));

    Pause::m_IsPaused = true;
    rt::GameObject::Create("AnotherMenu")->AddComponent<PauseMenu>();
    // No step comes between, so the flag is cleared as the component is added. Creating a menu
    // during a pause would therefore drop this flag.
    EXPECT_FALSE(Pause::m_IsPaused) << "a new pause menu starts unpaused";
}

TEST_F(PauseTest, UnpauseClickUndoesATutorialStopButLeavesThePauseFlags) {
    auto* controller = tower->gameObject().AddComponent<TowerControllerPC>();
    tower->towerController = controller;
    controller->stopRotation = true;
    ability->deactivated = true;
    rt::Time::SetTimeScale(0.f);
    PauseButton::IsPaused = true;  // as a pause would leave them
    Pause::m_IsPaused = true;
    rt::GameObject::Create("Unpause")->AddComponent<UnpauseClick>()->OnClick();
    EXPECT_FALSE(controller->stopRotation);
    EXPECT_FALSE(ability->deactivated);
    EXPECT_EQ(rt::Time::timeScale(), 1.f);
    // Both flags keep their values although time runs again, so the game is in neither of the
    // states ExpectPaused describes. Code that asks the flags still sees a pause.
    EXPECT_TRUE(PauseButton::IsPaused);
    EXPECT_TRUE(Pause::m_IsPaused);
}

TEST_F(PauseTest, LeavingASceneWhilePausedDoesNotFreezeTheNext) {
    SetScenes();
    pause->SetPaused(true);
    // LoadScene only asks for the change, and the step after it carries it out. The time scale and
    // the pause flag are global, so without a reset the next scene would begin frozen.
    engine.LoadScene("Next");
    engine.Step();
    EXPECT_EQ(engine.activeSceneName(), "Next");
    EXPECT_EQ(rt::Time::timeScale(), 1.f);
    EXPECT_FALSE(Pause::m_IsPaused);
    // A new scene's pause button starts unpaused.
    PauseButton::IsPaused = true;
    rt::GameObject::Create("PauseButton")->AddComponent<PauseButton>();
    engine.Step();
    EXPECT_FALSE(PauseButton::IsPaused);
}

}  // namespace
