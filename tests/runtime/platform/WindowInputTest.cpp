// Platform events to game input: synthetic SDL events through the window system's poll, read
// back through rt::Input over consecutive frames, on a desktop and pretending to be a phone.
#include "runtime/input/Input.h"
#include "runtime/platform/Platform.h"
#include "runtime/platform/Screen.h"
#include "runtime/platform/WindowSystem.h"
#include "runtime/scene/Engine.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// Pushes hand-built SDL events into SDL's queue, runs engine.Step() so the window system turns
// them into input state, then reads that state through the static rt::Input functions. Events
// pushed before the same Step belong to one frame, and edges such as GetKeyDown last for that
// frame only. Later steps in a test build on keys, buttons and fingers left held by earlier ones,
// so their order matters.
class WindowInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        system = &engine.GetSystem<rt::WindowSystem>();
        // SDL's event queue is shared by the whole process; events left from an earlier test or
        // from start-up would otherwise be read in the first Step.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    static void Key(SDL_Keycode sym, bool down, bool repeat = false, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a
        // negative number on error, so only 1 lets the test go on meaningfully.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // Coordinates are SDL's, with y counted down from the top; which names the source device, and
    // SDL_TOUCH_MOUSEID marks mouse events that SDL made from a touch.
    static void Mouse(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    static void Button(Uint8 button, bool down, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.which = which;
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, not pixels, again with y
    // pointing down.
    static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    rt::Engine engine;
    rt::WindowSystem* system = nullptr;
};

TEST_F(WindowInputTest, KeysHaveEdgesOverConsecutiveFrames) {
    Key(SDLK_a, true);
    engine.Step();
    EXPECT_TRUE(rt::Input::GetKeyDown(rt::Key::A));
    EXPECT_TRUE(rt::Input::GetKey(rt::Key::A));
    Key(SDLK_a, true, true);  // auto-repeat: no new edge
    engine.Step();
    EXPECT_FALSE(rt::Input::GetKeyDown(rt::Key::A));
    EXPECT_TRUE(rt::Input::GetKey(rt::Key::A));
    Key(SDLK_a, false);
    engine.Step();
    EXPECT_TRUE(rt::Input::GetKeyUp(rt::Key::A));
    EXPECT_FALSE(rt::Input::GetKey(rt::Key::A));
    // A Step without events ends the edge: key up is reported for one frame only.
    engine.Step();
    EXPECT_FALSE(rt::Input::GetKeyUp(rt::Key::A));

    Key(SDLK_SPACE, true);
    engine.Step();
    // No binding is made here, so Space must be tied to the "Jump" button by default.
    EXPECT_TRUE(rt::Input::GetButtonDown("Jump"));
    Key(SDLK_SPACE, false);
    engine.Step();
    EXPECT_TRUE(rt::Input::GetButtonUp("Jump"));
}

TEST_F(WindowInputTest, KeyTable) {
    struct Case {
        SDL_Keycode sym;
        rt::Key key;
    };
    // Several keycodes share one game key: Escape and the Android back key, and the two Enter
    // keys. Each is released before the next is pressed, so a shared key gives a new edge every
    // time.
    const Case cases[] = {{SDLK_a, rt::Key::A},          {SDLK_e, rt::Key::E},         {SDLK_m, rt::Key::M},
                          {SDLK_r, rt::Key::R},          {SDLK_s, rt::Key::S},         {SDLK_w, rt::Key::W},
                          {SDLK_z, rt::Key::Z},          {SDLK_0, rt::Key::Alpha0},    {SDLK_9, rt::Key::Alpha9},
                          {SDLK_ESCAPE, rt::Key::Escape}, {SDLK_AC_BACK, rt::Key::Escape}, {SDLK_LEFT, rt::Key::LeftArrow},
                          {SDLK_RIGHT, rt::Key::RightArrow}, {SDLK_UP, rt::Key::UpArrow}, {SDLK_DOWN, rt::Key::DownArrow},
                          {SDLK_F1, rt::Key::F1},        {SDLK_F11, rt::Key::F11},     {SDLK_RETURN, rt::Key::Return},
                          {SDLK_KP_ENTER, rt::Key::Return}, {SDLK_BACKSPACE, rt::Key::Backspace}, {SDLK_LSHIFT, rt::Key::LeftShift}};
    for (const Case& c : cases) {
        Key(c.sym, true);
        engine.Step();
        EXPECT_TRUE(rt::Input::GetKeyDown(c.key)) << SDL_GetKeyName(c.sym);
        Key(c.sym, false);
        engine.Step();
        EXPECT_TRUE(rt::Input::GetKeyUp(c.key)) << SDL_GetKeyName(c.sym);
    }
}

TEST_F(WindowInputTest, TypedTextBackspaceAndFullscreenKeys) {
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    SDL_strlcpy(t.text.text, "h\xc3\xa9", sizeof t.text.text);
    SDL_PushEvent(&t);
    Key(SDLK_BACKSPACE, true);
    Key(SDLK_BACKSPACE, true, true);  // held: deletes on
    engine.Step();
    // The two bytes c3 a9 are one UTF-8 letter and pass through unchanged. Each backspace event,
    // the repeat included, adds one \b after the typed text, in event order.
    EXPECT_EQ(rt::Input::inputString(), "h\xc3\xa9\b\b");
    // The text belongs to one frame, so a Step with no typing empties it.
    engine.Step();
    EXPECT_EQ(rt::Input::inputString(), "");

    EXPECT_FALSE(rt::Screen::fullScreen());
    Key(SDLK_F11, true);
    engine.Step();
    EXPECT_TRUE(rt::Screen::fullScreen());
    // Auto-repeat must not toggle again, or holding F11 would flip the window back and forth.
    Key(SDLK_F11, true, true);
    engine.Step();
    EXPECT_TRUE(rt::Screen::fullScreen());
    Key(SDLK_RETURN, true, false, KMOD_LALT);
    engine.Step();
    EXPECT_FALSE(rt::Screen::fullScreen());
    // Return without Alt leaves the mode alone; only the combination toggles it.
    Key(SDLK_RETURN, true);
    engine.Step();
    EXPECT_FALSE(rt::Screen::fullScreen());
}

TEST_F(WindowInputTest, MouseInPixelsFromTheLowerLeft) {
    Mouse(100, 50);
    Button(SDL_BUTTON_LEFT, true, 100, 50);
    engine.Step();
    // The window is 720 pixels high and y is turned over: row 50 from the top becomes 720 - 1 - 50
    // = 669 from the bottom. The last row, 719, becomes 0 below.
    EXPECT_EQ(rt::Input::mousePosition(), glm::vec3(100, 720 - 1 - 50, 0));
    EXPECT_TRUE(rt::Input::GetMouseButtonDown(0));
    EXPECT_EQ(rt::Input::touchCount(), 0);
    Button(SDL_BUTTON_RIGHT, true, 1279, 719);
    Button(SDL_BUTTON_LEFT, false, 1279, 719);
    engine.Step();
    EXPECT_EQ(rt::Input::mousePosition(), glm::vec3(1279, 0, 0));
    // SDL's right button is game button 1, and a press and a release of different buttons in one
    // frame are both reported.
    EXPECT_TRUE(rt::Input::GetMouseButtonDown(1));
    EXPECT_TRUE(rt::Input::GetMouseButtonUp(0));
    // Mouse events made from touches by the system are ignored: the touch itself counts.
    Mouse(10, 10, SDL_TOUCH_MOUSEID);
    Button(SDL_BUTTON_LEFT, true, 10, 10, SDL_TOUCH_MOUSEID);
    engine.Step();
    EXPECT_EQ(rt::Input::mousePosition(), glm::vec3(1279, 0, 0));
    EXPECT_FALSE(rt::Input::GetMouseButton(0));
}

TEST_F(WindowInputTest, WheelNotchesAddUpForOneFrame) {
    auto wheel = [](float x, float y, Uint32 direction) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.preciseX = x;
        e.wheel.preciseY = y;
        e.wheel.direction = direction;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    };
    wheel(0.f, 1.f, SDL_MOUSEWHEEL_NORMAL);
    wheel(0.5f, 2.f, SDL_MOUSEWHEEL_NORMAL);
    engine.Step();
    // The two events of the frame are summed: 0 + 0.5 across and 1 + 2 = 3 along y.
    EXPECT_EQ(rt::Input::mouseScrollDelta(), glm::vec2(0.5f, 3.f));
    // A "natural" scrolling setting reports flipped notches: the game sees the same turn.
    wheel(0.f, -1.f, SDL_MOUSEWHEEL_FLIPPED);
    engine.Step();
    EXPECT_EQ(rt::Input::mouseScrollDelta(), glm::vec2(0.f, 1.f));
    engine.Step();
    EXPECT_EQ(rt::Input::mouseScrollDelta(), glm::vec2(0.f));
}

TEST_F(WindowInputTest, FingersBecomeTouchesWithPhasesAndSmallIds) {
    Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f);
    engine.Step();
    ASSERT_EQ(rt::Input::touchCount(), 1);
    rt::Touch t = rt::Input::GetTouch(0);
    // Platform finger ids such as 9001 are replaced by the lowest free small number, here 0.
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, rt::TouchPhase::Began);
    // In a 1280 by 720 window, 0.25 * 1280 = 320, and y is turned over: (1 - 0.25) * 720 = 540.
    EXPECT_EQ(t.position, glm::vec2(320, 540));
    Finger(SDL_FINGERMOTION, 9001, 0.5f, 0.25f);
    Finger(SDL_FINGERDOWN, 42, 0.9f, 0.9f);
    engine.Step();
    ASSERT_EQ(rt::Input::touchCount(), 2);
    EXPECT_EQ(rt::Input::GetTouch(0).phase, rt::TouchPhase::Moved);
    // The finger went from 0.25 to 0.5 of the width, which is 0.25 * 1280 = 320 pixels, with no
    // change in y.
    EXPECT_EQ(rt::Input::GetTouch(0).deltaPosition, glm::vec2(320, 0));
    EXPECT_EQ(rt::Input::GetTouch(1).fingerId, 1);
    Finger(SDL_FINGERUP, 9001, 0.5f, 0.25f);
    engine.Step();
    EXPECT_EQ(rt::Input::GetTouch(0).phase, rt::TouchPhase::Ended);
    Finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f);  // takes the free id 0 again
    engine.Step();
    // The lifted finger's Ended touch lasted one frame; what remains is finger 42, still down, and
    // the new finger 7.
    ASSERT_EQ(rt::Input::touchCount(), 2);
    // The touch is looked up by id, so the check does not depend on where a reused id stands in
    // the list.
    bool sawZero = false;
    for (const rt::Touch& x : rt::Input::touches())
        if (x.fingerId == 0) sawZero = x.phase == rt::TouchPhase::Began;
    EXPECT_TRUE(sawZero);
    // A move or lift of a finger never seen down is dropped.
    Finger(SDL_FINGERUP, 555, 0.5f, 0.5f);
    engine.Step();
    EXPECT_EQ(rt::Input::touchCount(), 2);
}

TEST_F(WindowInputTest, PhoneOnADesktopMouseIsTouchZeroAndArrowsTilt) {
    // Pretending to be a phone makes the window system feed mouse events into touches, which the
    // rest of this test relies on until the override is lifted.
    rt::Platform::Override(rt::RuntimePlatform::Android);
    EXPECT_TRUE(system->emulatingTouch());
    Button(SDL_BUTTON_LEFT, true, 640, 0);
    engine.Step();
    ASSERT_EQ(rt::Input::touchCount(), 1);
    EXPECT_EQ(rt::Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(rt::Input::GetTouch(0).phase, rt::TouchPhase::Began);
    // Row 0 is the top of the window, so it becomes 720 - 1 - 0 = 719.
    EXPECT_EQ(rt::Input::GetTouch(0).position, glm::vec2(640, 719));
    EXPECT_FALSE(rt::Input::GetMouseButtonDown(0));  // one tap is one press, not two
    Mouse(700, 100);
    engine.Step();
    EXPECT_EQ(rt::Input::GetTouch(0).phase, rt::TouchPhase::Moved);
    // The mouse position still follows the emulated finger, turned over to 720 - 1 - 100 = 619.
    EXPECT_EQ(rt::Input::mousePosition(), glm::vec3(700, 619, 0));
    Button(SDL_BUTTON_LEFT, false, 700, 100);
    engine.Step();
    EXPECT_EQ(rt::Input::GetTouch(0).phase, rt::TouchPhase::Ended);
    Mouse(10, 10);  // no button: no touch
    engine.Step();
    EXPECT_EQ(rt::Input::touchCount(), 0);

    EXPECT_EQ(rt::Input::acceleration(), glm::vec3(0, 0, -1));
    Key(SDLK_RIGHT, true);
    engine.Step();
    EXPECT_FLOAT_EQ(rt::Input::acceleration().x, 0.5f);
    // The tilt keeps the vector at length 1: with x at 0.5 and y at 0, z must have a size of about
    // 0.866.
    EXPECT_NEAR(glm::length(rt::Input::acceleration()), 1.f, 1e-5f);
    Key(SDLK_RIGHT, false);
    Key(SDLK_LEFT, true);
    Key(SDLK_UP, true);
    engine.Step();
    // Two arrows held together tilt both axes in the same frame, each by half.
    EXPECT_FLOAT_EQ(rt::Input::acceleration().x, -0.5f);
    EXPECT_FLOAT_EQ(rt::Input::acceleration().y, 0.5f);
    Key(SDLK_LEFT, false);
    Key(SDLK_UP, false);
    engine.Step();
    EXPECT_EQ(rt::Input::acceleration(), glm::vec3(0, 0, -1));

    // Back on a desktop the arrows do not tilt and the mouse clicks.
    rt::Platform::Override(std::nullopt);
    // The same key press as above, now expected to leave the resting vector untouched.
    Key(SDLK_RIGHT, true);
    Button(SDL_BUTTON_LEFT, true, 5, 5);
    engine.Step();
    EXPECT_EQ(rt::Input::acceleration(), glm::vec3(0, 0, -1));
    EXPECT_TRUE(rt::Input::GetMouseButtonDown(0));
    EXPECT_EQ(rt::Input::touchCount(), 0);
}

TEST_F(WindowInputTest, NoAccelerometerHereAndQuitEventQuits) {
    EXPECT_FALSE(system->hasAccelerometer());
    engine.Step();
    EXPECT_EQ(rt::Input::acceleration(), glm::vec3(0, 0, -1));
    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
    // Pushing only queues the event; the request appears once Step has polled it.
    EXPECT_FALSE(engine.quitRequested());
    engine.Step();
    EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
