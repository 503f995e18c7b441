// A player's way in, by injected input only: a click on the title's button fades into the first
// level; Esc pauses it and Esc resumes; the pause menu leads back to the title, unfrozen, and the
// level leaves the world's gravity as it found it. The pointer left on the button does not steer.
#include "climb/PauseButton.h"
#include "runtime/data/SceneLoader.h"
#include "runtime/input/Input.h"
#include "runtime/physics/Physics.h"
#include "runtime/platform/Screen.h"
#include "runtime/scene/Engine.h"
#include "runtime/time/Time.h"
#include "support/UiInput.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using uitest::CentreOf;

// Clicks the title's "Play level 1" and waits for the level; the pointer stays on the button.
void ClickIntoTheFirstLevel(rt::Engine& engine) {
    rt::Input::Reset();
    engine.SetSceneSource(std::make_shared<rt::SceneLoader>());
    ASSERT_TRUE(engine.LoadSceneNow("Splash"));
    engine.StepFrames(60);  // past the fade-in
    const glm::vec2 at = CentreOf("Title/PlayLevel");
    rt::Input::SetMousePosition(at);
    rt::Input::SetMouseButton(0, true);
    engine.Step();
    rt::Input::SetMouseButton(0, false);
    engine.Step();
    EXPECT_EQ(engine.activeSceneName(), "Splash") << "the switch waits for the fade to black";
    engine.StepFrames(90);
    ASSERT_EQ(engine.activeSceneName(), "Level_1");
}

TEST(PlayFromTitleTest, ClickIntoTheFirstLevelPauseResumeAndLeave) {
    rt::Engine engine;
    ASSERT_NO_FATAL_FAILURE(ClickIntoTheFirstLevel(engine));
    EXPECT_EQ(rt::Physics::gravity().y, -30.f) << "the play rig's gravity";

    engine.StepFrames(30);
    rt::Input::SetKey(rt::Key::Escape, true);
    engine.Step();
    rt::Input::SetKey(rt::Key::Escape, false);
    engine.Step();
    EXPECT_TRUE(PauseButton::IsPaused);
    EXPECT_EQ(rt::Time::timeScale(), 0.f);
    rt::GameObject* menu = rt::GameObject::Find("PlayRig/HUD/PauseMenu");
    EXPECT_NE(menu, nullptr) << "the pause menu shows";
    rt::Input::SetKey(rt::Key::Escape, true);
    engine.Step();
    rt::Input::SetKey(rt::Key::Escape, false);
    engine.Step();
    EXPECT_FALSE(PauseButton::IsPaused);
    EXPECT_EQ(rt::Time::timeScale(), 1.f);

    // Paused again, the pause menu's Leave button fades back to the title and time runs again.
    rt::Input::SetKey(rt::Key::Escape, true);
    engine.Step();
    rt::Input::SetKey(rt::Key::Escape, false);
    engine.Step();
    ASSERT_TRUE(PauseButton::IsPaused);
    rt::Input::SetMousePosition(CentreOf("PlayRig/HUD/PauseMenu/Menu"));
    rt::Input::SetMouseButton(0, true);
    engine.Step();
    rt::Input::SetMouseButton(0, false);
    engine.StepFrames(120);
    EXPECT_EQ(engine.activeSceneName(), "Splash");
    EXPECT_EQ(rt::Time::timeScale(), 1.f) << "a scene left while paused does not leave the next frozen";
    EXPECT_NE(rt::Physics::gravity().y, -30.f) << "the level's gravity left with it";
}

// The click leaves the pointer on the title's button, well off the climber: the tower stands still
// until the pointer moves, turns when it does, and comes to rest when the pointer leaves the window.
TEST(PlayFromTitleTest, ThePointerSteersOnlyOnceItMovesAndNotFromOutsideTheWindow) {
    rt::Engine engine;
    ASSERT_NO_FATAL_FAILURE(ClickIntoTheFirstLevel(engine));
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
