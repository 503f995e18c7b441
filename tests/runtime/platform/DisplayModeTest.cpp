// The player's display choices reach a real window: a window size asked for is taken at the next
// event poll and the screen's size follows; fullscreen windows keep their size.
#include "runtime/platform/DisplayMode.h"
#include "runtime/platform/Screen.h"
#include "runtime/platform/Window.h"
#include "runtime/platform/WindowSystem.h"
#include "runtime/scene/Engine.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

TEST(DisplayModeTest, AWindowSizeAskedForIsTakenAtTheNextPoll) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    // As in the render tests: GL stays loaded for the whole run, because unloading Mesa leaks.
    static const bool glKept = [] { return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0; }();
    (void)glKept;
    // The screen and the display requests are the engine's: a fresh one starts from the defaults.
    rt::Engine engine;
    rt::WindowOptions o;
    o.width = 640;
    o.height = 360;
    o.hidden = true;
    std::string error;
    std::unique_ptr<rt::Window> window = rt::Window::Open(o, error);
    if (!window) GTEST_SKIP() << "no window here: " << error;
    {
        rt::WindowSystem& system = engine.GetSystem<rt::WindowSystem>();
        system.Attach(window.get());
        engine.Step();
        EXPECT_EQ(rt::Screen::width(), 640);
        rt::DisplayMode::RequestWindowSize(800, 450);
        engine.Step();
        EXPECT_EQ(window->drawableWidth(), 800);
        EXPECT_EQ(rt::Screen::width(), 800);
        EXPECT_EQ(rt::Screen::height(), 450);
        EXPECT_FALSE(rt::DisplayMode::TakeWindowSizeRequest()) << "taken once";
        system.Attach(nullptr);
    }
    window.reset();
}

TEST(DisplayModeTest, ThePaceIsTheLowerOfTheCapAndTheTargetOrNone) {
    rt::Engine engine;
    EXPECT_EQ(rt::DisplayMode::pacingRate(), 60);
    rt::DisplayMode::SetFrameCap(30);
    EXPECT_EQ(rt::DisplayMode::pacingRate(), 30);
    rt::Screen::SetTargetFrameRate(24);
    EXPECT_EQ(rt::DisplayMode::pacingRate(), 24) << "the game's own target still holds";
    rt::DisplayMode::SetFrameCap(0);
    EXPECT_EQ(rt::DisplayMode::pacingRate(), 0) << "uncapped: the screen's own rate paces";
}

}  // namespace
