// The input state's sources and bindings: a key held by the keyboard and a pad button together, a
// player's own key acting as the game's, a replay standing in for every other source, and the held
// state carried to where a recorded run began.
#include "runtime/input/Input.h"
#include "runtime/scene/Engine.h"

#include <gtest/gtest.h>

namespace {

using rt::GamepadButton;
using rt::Input;
using rt::Key;

// Drives the static Input through its setters, then calls engine.Step() and reads keys, edges and
// positions back. What a setter did is checked only after a Step, since edges such as GetKeyDown
// describe the frame just stepped. Input is shared by the whole process, so each test gets its
// clean start from the fixture's engine member, which is built anew per test.
class InputBindingsTest : public ::testing::Test {
protected:
    rt::Engine engine;  // starts Input afresh
};

TEST_F(InputBindingsTest, AKeyHeldByTheKeyboardAndAPadButtonGoesUpWhenBothLetGo) {
    Input::BindGamepadButton(GamepadButton::A, Key::Space);
    Input::SetKey(Key::Space, true);
    engine.Step();
    // Nothing here binds "Jump": the check relies on a fresh Input already tying that button to
    // Space.
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    Input::SetGamepadButton(GamepadButton::A, true);
    engine.Step();
    EXPECT_FALSE(Input::GetKeyDown(Key::Space)) << "already down: no second edge";
    EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::A));
    // Space has two holders by now. Letting go of one must neither release the key nor give an up
    // edge; that comes only with the last holder, the pad button below.
    Input::SetKey(Key::Space, false);
    engine.Step();
    EXPECT_TRUE(Input::GetKey(Key::Space)) << "the pad still holds it";
    EXPECT_FALSE(Input::GetKeyUp(Key::Space));
    Input::SetGamepadButton(GamepadButton::A, false);
    engine.Step();
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::A));
}

TEST_F(InputBindingsTest, ARemappedKeyActsAsTheGamesKeyAndLetsGoOfItEvenIfTheBindingChanged) {
    Input::RemapKey(Key::P, Key::S);
    Input::SetKey(Key::P, true);
    engine.Step();
    EXPECT_TRUE(Input::GetKeyDown(Key::S));
    EXPECT_FALSE(Input::GetKey(Key::P));
    // The release of P must go to S, the key its press went to. Looked up in the now empty remaps,
    // it would reach P instead and leave S held.
    Input::ClearKeyRemaps();  // while P is held
    Input::SetKey(Key::P, false);
    engine.Step();
    EXPECT_TRUE(Input::GetKeyUp(Key::S));
    EXPECT_FALSE(Input::GetKey(Key::S));
    Input::SetKey(Key::S, true);
    engine.Step();
    EXPECT_TRUE(Input::GetKeyDown(Key::S)) << "the game's own key still works";
}

TEST_F(InputBindingsTest, WhileBlockedOnlyInjectedEventsArrive) {
    Input::SetBlocked(true);
    Input::SetKey(Key::A, true);
    Input::SetMousePosition({100.f, 50.f});
    Input::SetAcceleration({0.5f, 0.f, -1.f});
    rt::InputEvent e;
    e.kind = rt::InputEvent::Kind::Key;
    e.code = static_cast<int>(Key::B);
    e.state = 1;
    // B takes the injected way in and arrives, while the ordinary setters above leave the key,
    // mouse and acceleration at their starting values.
    Input::Inject(e);
    engine.Step();
    EXPECT_FALSE(Input::GetKey(Key::A));
    EXPECT_EQ(Input::mousePosition().x, 0.f);
    EXPECT_EQ(Input::acceleration().x, 0.f);
    EXPECT_TRUE(Input::GetKeyDown(Key::B));
}

TEST_F(InputBindingsTest, TheHeldStateComesBackWithoutEdges) {
    Input::SetKey(Key::Space, true);
    Input::SetMouseButton(0, true);
    Input::SetMousePosition({320.f, 200.f});
    Input::SetAcceleration({0.25f, -0.5f, -0.8f});
    Input::FingerDown(0, {10.f, 20.f});
    Input::SetGamepadAxis(rt::GamepadAxis::LeftX, 0.75f);
    Input::SetFocus(false);
    engine.Step();
    // Taken after a Step, so the snapshot describes things held, not just pressed.
    const std::vector<rt::InputEvent> state = Input::StateAsEvents();

    // Without this the checks below could pass on leftovers, with Restore doing nothing.
    Input::Reset();  // as a new run starts: nothing held
    Input::Restore(state);
    engine.Step();
    EXPECT_TRUE(Input::GetKey(Key::Space));
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(glm::vec2(Input::mousePosition()), glm::vec2(320.f, 200.f));
    EXPECT_EQ(Input::acceleration(), glm::vec3(0.25f, -0.5f, -0.8f));
    ASSERT_EQ(Input::touchCount(), 1);
    // A restored finger counts as already resting; a Began phase here would be a false touch edge.
    EXPECT_EQ(Input::GetTouch(0).phase, rt::TouchPhase::Stationary);
    EXPECT_EQ(Input::GetGamepadAxis(rt::GamepadAxis::LeftX), 0.75f);
    EXPECT_FALSE(Input::hasFocus());
    EXPECT_FALSE(Input::focusLostThisFrame());
}

TEST_F(InputBindingsTest, TheWindowLosingFocusIsAnEdgeOfOneFrame) {
    EXPECT_TRUE(Input::hasFocus());
    Input::SetFocus(false);
    engine.Step();
    EXPECT_TRUE(Input::focusLostThisFrame());
    // A second step with no new focus call: the edge is gone, the unfocused state stays.
    engine.Step();
    EXPECT_FALSE(Input::focusLostThisFrame());
    EXPECT_FALSE(Input::hasFocus());
    Input::SetFocus(true);
    engine.Step();
    EXPECT_TRUE(Input::hasFocus());
}

}  // namespace
