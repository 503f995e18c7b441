// Losing the focus in the middle of a climb, through the window's own events: the climb pauses and
// the sound goes silent; silent it stays, paused, until the player resumes. Out of a climb the sound
// only goes silent while the focus is away.
#include "climb/FocusPause.h"
#include "climb/PauseButton.h"
#include "core/GameSettings.h"
#include "runtime/audio/AudioMixerGroup.h"
#include "runtime/data/SceneLoader.h"
#include "runtime/input/Input.h"
#include "runtime/platform/WindowSystem.h"
#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/GameObject.h"
#include "runtime/time/Time.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

// Reads the volume the mixer group has at this moment, so a mute shows as 0 whatever the player's
// setting says. The pointer from Find is used unchecked: both groups have to exist before a test
// asks.
float Music() { return rt::AudioMixerGroup::Find("Music")->volume; }
float Effects() { return rt::AudioMixerGroup::Find("Effects")->volume; }

// Events go through SDL's own queue, so nothing changes until the engine steps: a test pushes an
// event, steps, then reads flags and volumes.
class FocusPauseTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Prefs::Install(store.get());
        // A level that is neither 0 nor 1, so a restored music volume cannot be confused with a
        // muted group or one at full volume.
        GameSettings::Set("music_volume", 0.7f);
        engine.GetSystem<rt::WindowSystem>();
        focus = &engine.GetSystem<FocusPause>();
        engine.SetSceneSource(std::make_shared<rt::SceneLoader>());
        // SDL's queue belongs to the whole process. An event left in it, such as an earlier focus
        // change, would be handled in the test's first step.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // The mute and the installed store are global and outlive the fixture. The store is taken out
    // while it still exists, since Prefs was given only a raw pointer, and the settings are
    // applied last, when this test's store is no longer installed.
    void TearDown() override {
        GameSettings::SetFocusMuted(false);
        rt::Prefs::Install(nullptr);
        GameSettings::ApplyAll();
    }
    // SDL copies the event into its queue, so a local one will do. SDL_PushEvent returns 1 when
    // the event is queued and 0 when a filter drops it. A failed ASSERT leaves only this helper,
    // not the calling test.
    static void Window(SDL_WindowEventID what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    static void App(SDL_EventType what) {
        SDL_Event e{};
        e.type = what;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    bool PauseMenuShown() const {
        rt::GameObject* menu = rt::GameObject::Find("PlayRig/HUD/PauseMenu");
        return menu && menu->activeInHierarchy();
    }

    std::unique_ptr<rt::PrefStore> store = rt::PrefStore::InMemory();
    rt::Engine engine;
    FocusPause* focus = nullptr;
};

TEST_F(FocusPauseTest, AClimbPausesSilentAndStaysSoUntilThePlayerResumes) {
    ASSERT_TRUE(engine.LoadSceneNow("Endless"));
    engine.StepFrames(10);
    ASSERT_FALSE(PauseButton::IsPaused);
    EXPECT_NEAR(Music(), 0.7f, 1e-6f);

    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    engine.Step();
    EXPECT_TRUE(PauseButton::IsPaused);
    EXPECT_EQ(rt::Time::timeScale(), 0.f);
    EXPECT_TRUE(PauseMenuShown());
    EXPECT_EQ(Music(), 0.f);
    EXPECT_EQ(Effects(), 0.f);

    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    // Three frames, so that a resume arriving a frame or two after the focus would be noticed as
    // well.
    engine.StepFrames(3);
    EXPECT_TRUE(PauseButton::IsPaused) << "back in focus, the climb waits for the player";
    EXPECT_EQ(Music(), 0.f);

    rt::Input::SetKey(rt::Key::Escape, true);
    engine.Step();
    rt::Input::SetKey(rt::Key::Escape, false);
    engine.Step();
    EXPECT_FALSE(PauseButton::IsPaused);
    EXPECT_NEAR(Music(), 0.7f, 1e-6f);
    EXPECT_EQ(Effects(), 1.f);

    // A phone app sent to the background, and a window minimised, do the same.
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "background" : "minimised");
        if (way == 0) App(SDL_APP_WILLENTERBACKGROUND);
        else Window(SDL_WINDOWEVENT_MINIMIZED);
        engine.Step();
        EXPECT_TRUE(PauseButton::IsPaused);
        EXPECT_EQ(Music(), 0.f);
        if (way == 0) App(SDL_APP_DIDENTERFOREGROUND);
        else Window(SDL_WINDOWEVENT_FOCUS_GAINED);
        engine.Step();
        PauseButton* button = engine.FindObjectOfType<PauseButton>();
        ASSERT_NE(button, nullptr);
        button->OnClick();  // the pause button resumes
        engine.Step();
        EXPECT_FALSE(PauseButton::IsPaused);
        EXPECT_NEAR(Music(), 0.7f, 1e-6f);
    }
}

TEST_F(FocusPauseTest, OutOfAClimbOrAlreadyPausedOnlyTheSoundWaitsForTheFocus) {
    ASSERT_TRUE(engine.LoadSceneNow("Splash"));
    engine.StepFrames(3);
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    engine.Step();
    EXPECT_EQ(Music(), 0.f);
    EXPECT_EQ(rt::Time::timeScale(), 1.f);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    engine.Step();
    EXPECT_NEAR(Music(), 0.7f, 1e-6f);

    ASSERT_TRUE(engine.LoadSceneNow("Endless"));
    engine.StepFrames(3);
    // Paused before the focus goes, so the focus loss finds nothing to pause. That is why the
    // sound returns with the focus here, while a climb paused by the focus stays silent until it
    // is resumed.
    engine.FindObjectOfType<PauseButton>()->SetPaused(true);  // the player's own pause
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    engine.Step();
    EXPECT_EQ(Music(), 0.f);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    engine.Step();
    EXPECT_NEAR(Music(), 0.7f, 1e-6f) << "the climb was not paused by the focus";
    EXPECT_TRUE(PauseButton::IsPaused);
    EXPECT_FALSE(focus->pausedTheClimb());
}

}  // namespace
