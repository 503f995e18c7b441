// The endless climb played with a game controller, through SDL's virtual joystick: the left stick
// turns the tower (on the desktop controls and on the phone's, where it stands in for tilt), Start
// pauses, and the pause menu is worked with the d-pad and A.
#include "climb/ControllerBase.h"
#include "climb/ControllerManager.h"
#include "climb/PauseButton.h"
#include "core/GameSettings.h"
#include "runtime/data/SceneLoader.h"
#include "runtime/input/GamepadSystem.h"
#include "runtime/input/Input.h"
#include "runtime/platform/Platform.h"
#include "runtime/prefs/PrefStore.h"
#include "runtime/prefs/Prefs.h"
#include "runtime/random/Random.h"
#include "runtime/scene/Engine.h"
#include "runtime/time/Time.h"
#include "runtime/ui/MenuPanel.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

// Each test runs once per platform name. The store is declared before the engine, so the engine is
// destroyed first.
class GamepadPlayTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        rt::Prefs::Install(store.get());
        rt::Platform::Override(rt::Platform::Parse(GetParam()));
        rt::Random::Seed(7);
        engine.GetSystem<rt::GamepadSystem>();
        engine.SetSceneSource(std::make_shared<rt::SceneLoader>());
        GameSettings::ApplyAll();  // the controller's default buttons
        // Axis and button counts equal to SDL's controller maxima let the SDL_CONTROLLER_* values
        // serve directly as joystick indices. With zero hats, the d-pad exists only as buttons.
        index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
        // A failed assertion here leaves SetUp early and skips the test body, but TearDown still
        // runs; hence the sentinels -1 and nullptr it checks.
        ASSERT_GE(index, 0) << SDL_GetError();
        pad = SDL_JoystickOpen(index);
        ASSERT_TRUE(engine.LoadSceneNow("Endless"));
        engine.StepFrames(5);
    }
    void TearDown() override {
        if (pad) SDL_JoystickClose(pad);
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        rt::Platform::Override(std::nullopt);
        // The fixture's members outlive TearDown, so the store is uninstalled here while it still
        // exists.
        rt::Prefs::Install(nullptr);
    }
    // One frame sees the button down and the next sees it up, so successive taps arrive as
    // separate presses.
    void Tap(SDL_GameControllerButton b) {
        SDL_JoystickSetVirtualButton(pad, b, 1);
        engine.Step();
        SDL_JoystickSetVirtualButton(pad, b, 0);
        engine.Step();
    }
    ControllerBase* controller() const { return ControllerManager::Instance()->GetTowerController(); }

    std::unique_ptr<rt::PrefStore> store = rt::PrefStore::InMemory();
    rt::Engine engine;
    int index = -1;
    SDL_Joystick* pad = nullptr;
};

TEST_P(GamepadPlayTest, TheStickTurnsTheTowerAndStartPausesIntoAMenuThePadWorks) {
    // Both ends of the Sint16 range. The second pass starts with the tower at top speed to the
    // right, so its 20 frames must also cover the reversal.
    for (const Sint16 push : {Sint16(32767), Sint16(-32768)}) {
        SCOPED_TRACE(push > 0 ? "right" : "left");
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, push);
        engine.StepFrames(20);
        const float speed = controller()->CurrRotationSpeed;
        // copysign takes only the sign of the push, so the unequal extremes 32767 and -32768
        // expect the same magnitude.
        EXPECT_EQ(speed, std::copysign(controller()->LeftRightSpeedMax, static_cast<float>(push)))
            << "a full push reaches the top speed";
        const float before = controller()->transform().eulerAngles().y;
        engine.Step();
        // remainder folds the difference into -180..180: a step from 358 to 3 degrees gives -355,
        // which becomes 5.
        const float turned = std::remainder(controller()->transform().eulerAngles().y - before, 360.f);
        EXPECT_NEAR(turned, speed, 1e-3f) << "turned that far in one frame";
    }
    // Within the dead zone the stick lets the speed decay as a level phone would.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 3000);
    // 3000 of 32767 is about 9% of the travel. The speed starts from the full left turn, hence the
    // absolute value below.
    engine.StepFrames(20);
    EXPECT_LT(std::abs(controller()->CurrRotationSpeed), 0.2f);

    Tap(SDL_CONTROLLER_BUTTON_START);
    ASSERT_TRUE(PauseButton::IsPaused);
    EXPECT_EQ(rt::Time::timeScale(), 0.f);
    rt::MenuPanel* menu = rt::MenuPanel::Top();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->gameObject().name, "PauseMenu");
    Tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // shows the focus on Resume
    ASSERT_TRUE(menu->focusShown());
    EXPECT_EQ(menu->focused()->gameObject().name, "Resume");
    Tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(menu->focused()->gameObject().name, "Statistics");
    // Moves the focus back from Statistics, so that A presses Resume.
    Tap(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    Tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_FALSE(PauseButton::IsPaused) << "A resumed through the focused button";
    EXPECT_EQ(rt::Time::timeScale(), 1.f);
}

// The platform name becomes the test's suffix, so it may hold only characters googletest accepts
// there: letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Platforms, GamepadPlayTest, ::testing::Values("desktop", "android"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
