// Game controllers through SDL's virtual joystick, so no hardware is needed: plugged in while the
// game runs, its buttons and stick reach the input with their edges and the keys bound to them,
// and unplugged it lets go of everything it held.
#include "runtime/input/GamepadSystem.h"
#include "runtime/input/Input.h"
#include "runtime/scene/Engine.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

using rt::GamepadButton;
using rt::Input;

// Attaches a virtual controller to SDL, sets its buttons and axes, and steps the engine so that
// the new state reaches rt::Input. SetUp steps once before attaching, so the device arrives while
// the engine is already running, and each test steps again before using it. TearDown releases what
// stick and index still name, so a test that unplugs the device itself must reset both.
class GamepadTest : public ::testing::Test {
protected:
    void SetUp() override {
        pads = &engine.GetSystem<rt::GamepadSystem>();
        engine.Step();
        index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        stick = SDL_JoystickOpen(index);
        ASSERT_NE(stick, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        if (stick) SDL_JoystickClose(stick);
        if (index >= 0 && SDL_JoystickIsVirtual(index)) SDL_JoystickDetachVirtual(index);
    }
    void Press(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(stick, b, down ? 1 : 0); }

    rt::Engine engine;
    rt::GamepadSystem* pads = nullptr;
    int index = -1;
    SDL_Joystick* stick = nullptr;
};

TEST_F(GamepadTest, APluggedInControllerDrivesButtonsKeysAndTheStick) {
    engine.Step();
    EXPECT_EQ(pads->connectedCount(), 1);
    EXPECT_TRUE(Input::gamepadConnected());
    Input::BindGamepadButton(GamepadButton::Start, rt::Key::Escape);

    Press(SDL_CONTROLLER_BUTTON_START, true);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    // SDL counts upwards as negative, so the sign is flipped on the way in: -16384 is about -0.5
    // and is read as 0.5. The tolerance below covers the rounding of 16384/32767.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -16384);  // pushed up
    engine.Step();
    EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::Start));
    EXPECT_TRUE(Input::GetKeyDown(rt::Key::Escape)) << "the bound key";
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(rt::GamepadAxis::LeftX), 1.f);
    EXPECT_NEAR(Input::GetGamepadAxis(rt::GamepadAxis::LeftY), 0.5f, 1e-3f) << "up is positive";
    // Nothing changes before this step, so the button stays held while its down edge is gone.
    engine.Step();
    EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::Start));
    EXPECT_FALSE(Input::GetGamepadButtonDown(GamepadButton::Start));

    Press(SDL_CONTROLLER_BUTTON_START, false);
    engine.Step();
    EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::Start));
    EXPECT_TRUE(Input::GetKeyUp(rt::Key::Escape));
}

TEST_F(GamepadTest, UnpluggedItLetsGoOfWhatItHeld) {
    engine.Step();
    Press(SDL_CONTROLLER_BUTTON_A, true);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    engine.Step();
    ASSERT_TRUE(Input::GetGamepadButton(GamepadButton::A));
    SDL_JoystickClose(stick);
    // Cleared so that TearDown does not close the joystick a second time; index is reset for the
    // same reason.
    stick = nullptr;
    SDL_JoystickDetachVirtual(index);
    index = -1;
    engine.StepFrames(2);
    EXPECT_EQ(pads->connectedCount(), 0);
    EXPECT_FALSE(Input::gamepadConnected());
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::A));
    EXPECT_EQ(Input::GetGamepadAxis(rt::GamepadAxis::LeftX), 0.f);
}

}  // namespace
