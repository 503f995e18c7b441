// SDL events to rt::Input, and window settings from rt::Screen.
#include "runtime/platform/WindowSystem.h"

#include "runtime/input/Input.h"
#include "runtime/log/Log.h"
#include "runtime/platform/DisplayMode.h"
#include "runtime/platform/Platform.h"
#include "runtime/platform/Screen.h"
#include "runtime/platform/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace rt {
namespace {

// Drains SDL's event queue into Input on each PollInput, then carries the Screen and DisplayMode
// settings over to the attached window. Impl holds what must last between polls: which finger owns
// which slot, the emulated touch and tilt, and the settings last applied. Mouse and touch
// positions are first turned into drawable pixels, and real and emulated touches then share one
// path through Finger. A fullscreen key changes only Screen, not the window, so the settings have
// to be applied after the queue is empty.
constexpr bool kMobileBuild = Platform::IsMobileBuild();

constexpr float kTilt = 0.5f;

// The range arithmetic relies on Key listing A to Z, Alpha0 to Alpha9 and F1 to F12 without gaps
// and in SDL's order: SDLK_c becomes Key::A + 2. Keys with no counterpart give Key::None, which
// Handle does not pass on.
Key MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;  // a phone's back button
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_LEFT: return Key::LeftArrow;
        case SDLK_RIGHT: return Key::RightArrow;
        case SDLK_UP: return Key::UpArrow;
        case SDLK_DOWN: return Key::DownArrow;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftControl;
        case SDLK_RCTRL: return Key::RightControl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        default: return Key::None;
    }
}

// Mouse buttons in the usual game numbering: 0 left, 1 right, 2 middle.
int MapButton(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

}  // namespace

struct WindowSystem::Impl {
    // Borrowed: set by Attach, not deleted here and used on every poll, so Attach(nullptr) has to
    // come before the window is destroyed.
    Window* window = nullptr;
    SDL_Sensor* accel = nullptr;
    SDL_SensorID accelId = -1;
    bool sensorInit = false;
    // Active fingers by (touch device, finger); the index is the finger id the game sees.
    std::vector<std::pair<SDL_TouchID, SDL_FingerID>> fingers;
    bool mouseFinger = false;  // the emulated touch is down
    bool arrows[4] = {};       // left, right, up, down, for emulated tilt
    glm::vec2 tilt{0.f};
    // The values last handed on; ApplyScreenSettings compares against them so that SDL is called
    // on a change, not on every poll.
    int appliedSleep = 0;
    bool appliedTextInput = false;
    bool appliedVsync = true;

    glm::vec2 Size() const {
        if (window) return {static_cast<float>(window->drawableWidth()), static_cast<float>(window->drawableHeight())};
        return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    }

    // Window points (origin top left) to pixels from the lower left; pixel rows match GL's.
    glm::vec2 MousePixels(int x, int y) const {
        // Example: at 1280x720 points drawn as 2560x1440 pixels, point (100, 50) becomes x = 200
        // and y = 1440 - 1 - 100 = 1339.
        const glm::vec2 scale = window ? window->pixelsPerPoint() : glm::vec2(1.f);
        const glm::vec2 size = Size();
        return {static_cast<float>(x) * scale.x, size.y - 1.f - static_cast<float>(y) * scale.y};
    }

    // SDL gives finger positions as fractions of the window from its top left. The far edge would
    // land one past the last pixel: on 1080 pixels, nx = 1 gives 1080, which is clamped to 1079.
    glm::vec2 FingerPixels(float nx, float ny) const {
        const glm::vec2 size = Size();
        return {std::clamp(nx * size.x, 0.f, size.x - 1.f), std::clamp((1.f - ny) * size.y, 0.f, size.y - 1.f)};
    }

    int FingerSlot(SDL_TouchID touch, SDL_FingerID finger, bool create) {
        for (size_t i = 0; i < fingers.size(); ++i)
            if (fingers[i].first == touch && fingers[i].second == finger) return static_cast<int>(i);
        if (!create) return -1;
        // Reuse the lowest free id, so a lone finger is always 0.
        for (size_t i = 0; i < fingers.size(); ++i)
            if (fingers[i].first == 0 && fingers[i].second == -1) {
                fingers[i] = {touch, finger};
                return static_cast<int>(i);
            }
        fingers.emplace_back(touch, finger);
        return static_cast<int>(fingers.size() - 1);
    }

    void ReleaseSlot(int slot) {
        // The pair {0, -1} marks a free slot. The entry is blanked rather than erased so that
        // other fingers keep their ids: if 0 lifts while 1 is down, 1 stays 1, and both entries go
        // once it lifts too.
        fingers[static_cast<size_t>(slot)] = {0, -1};
        while (!fingers.empty() && fingers.back().first == 0 && fingers.back().second == -1) fingers.pop_back();
    }

    // A finger event in pixels; on phones the first finger also moves the mouse position.
    void Finger(SDL_TouchID touch, SDL_FingerID finger, glm::vec2 pos, int kind) {
        // `kind` is 0 for down, 1 for move and 2 for up. Only a down may claim a slot, so a move
        // or release of a finger that has none is ignored.
        const int slot = FingerSlot(touch, finger, kind == 0);
        if (slot < 0) return;
        if (kind == 0) Input::FingerDown(slot, pos);
        else if (kind == 1) Input::FingerMove(slot, pos);
        else {
            Input::FingerUp(slot, pos);
            ReleaseSlot(slot);
        }
        // Holds for the release too, so the pointer rests where the finger lifted.
        if (slot == 0) Input::SetMousePosition(pos);
    }

    void OpenAccelerometer() {
        if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return;
        sensorInit = true;
        for (int i = 0; i < SDL_NumSensors(); ++i) {
            if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
            accel = SDL_SensorOpen(i);
            // Should this sensor fail to open, the loop goes on to the next one; with none,
            // `accel` stays null and emulation tilts by the arrow keys.
            if (accel) {
                accelId = SDL_SensorGetInstanceID(accel);
                break;
            }
        }
    }

    void Handle(const SDL_Event& e, bool emulate) {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:  // a phone closing the app
                if (Engine* engine = Engine::TryGet(); engine && !engine->quitRequested()) engine->Quit();
                break;
            case SDL_WINDOWEVENT:
                // The focus is the game's whichever of its windows the event names; the size and
                // the pointer's presence only the attached window's.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    Input::SetFocus(false);
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    Input::SetFocus(true);
                if (!window || e.window.windowID != window->id()) break;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                    window->RefreshSize();
                else if (e.window.event == SDL_WINDOWEVENT_ENTER || e.window.event == SDL_WINDOWEVENT_LEAVE)
                    Input::SetMouseInWindow(e.window.event == SDL_WINDOWEVENT_ENTER);
                break;
            case SDL_APP_WILLENTERBACKGROUND: Input::SetFocus(false); break;  // a phone app leaving the screen
            case SDL_APP_DIDENTERFOREGROUND: Input::SetFocus(true); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const bool down = e.type == SDL_KEYDOWN;
                const SDL_Keycode sym = e.key.keysym.sym;
                if (down && sym == SDLK_BACKSPACE) Input::AddText("\b");  // repeats delete on
                // Everything below reacts to real presses and releases only: without this break a
                // held F11 would flip fullscreen on each repeat. The backspace line stays above it
                // so that a held key sends one "\b" per repeat.
                if (e.key.repeat) break;
                const Key key = MapKey(sym);
                if (key != Key::None) Input::SetKey(key, down);
                if (down && (sym == SDLK_F11 || (sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))))
                    Screen::SetFullScreen(!Screen::fullScreen());
                // Tracked outside emulation as well, so an arrow already held counts as soon as
                // emulation starts. The indices must match the order PollInput reads.
                const int arrow = sym == SDLK_LEFT ? 0 : sym == SDLK_RIGHT ? 1 : sym == SDLK_UP ? 2 : sym == SDLK_DOWN ? 3 : -1;
                if (arrow >= 0) arrows[arrow] = down;
                break;
            }
            case SDL_TEXTINPUT: Input::AddText(e.text.text); break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // a touch seen again as a mouse
                if (emulate) {
                    if (mouseFinger) Finger(SDL_MOUSE_TOUCHID, 0, MousePixels(e.motion.x, e.motion.y), 1);
                    else Input::SetMousePosition(MousePixels(e.motion.x, e.motion.y));
                } else {
                    Input::SetMousePosition(MousePixels(e.motion.x, e.motion.y));
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                const glm::vec2 pos = MousePixels(e.button.x, e.button.y);
                if (emulate) {
                    // A press while the finger is down, or a release without one, is dropped:
                    // letting go of a button pressed before emulation began finds mouseFinger
                    // false and does nothing.
                    if (e.button.button != SDL_BUTTON_LEFT || down == mouseFinger) break;
                    mouseFinger = down;
                    Finger(SDL_MOUSE_TOUCHID, 0, pos, down ? 0 : 2);
                } else {
                    Input::SetMousePosition(pos);
                    const int b = MapButton(e.button.button);
                    if (b >= 0) Input::SetMouseButton(b, down);
                }
                break;
            }
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
                Input::AddMouseScroll(glm::vec2(e.wheel.preciseX, e.wheel.preciseY) * flip);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // the mouse is handled above
                const int kind = e.type == SDL_FINGERDOWN ? 0 : e.type == SDL_FINGERMOTION ? 1 : 2;
                Finger(e.tfinger.touchId, e.tfinger.fingerId, FingerPixels(e.tfinger.x, e.tfinger.y), kind);
                break;
            }
            case SDL_SENSORUPDATE:
                // Dividing by minus gravity scales and turns the reading at once: (0, 0, 9.80665)
                // becomes (0, 0, -1).
                if (accel && e.sensor.which == accelId) {
                    // SDL: m/s^2 with the device's rest reading pointing up out of the screen; the game
                    // reads g with (0, 0, -1) lying face up.
                    Input::SetAcceleration(glm::vec3(e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]) /
                                           -SDL_STANDARD_GRAVITY);
                }
                break;
            default: break;
        }
    }

    // The window may have been opened before this engine, or resized since the last frame.
    void FollowWindowSize() const {
        if (window) Screen::SetSize(window->drawableWidth(), window->drawableHeight());
    }

    void ApplyScreenSettings() {
        // Fullscreen is settled before the size because Window::SetSize does nothing while
        // fullscreen: leaving fullscreen and resizing in one frame needs this order.
        if (window && Screen::fullScreen() != window->fullscreen()) window->SetFullscreen(Screen::fullScreen());
        if (auto size = DisplayMode::TakeWindowSizeRequest(); size && window) window->SetSize(size->first, size->second);
        if (window && DisplayMode::vsync() != appliedVsync) {
            // Records the wish, not the outcome, so a driver that refuses the swap interval is not
            // asked again on every poll.
            appliedVsync = DisplayMode::vsync();
            window->SetVsync(appliedVsync);
        }
        FollowWindowSize();
        const int sleep = Screen::sleepTimeout();
        if (sleep != appliedSleep) {
            appliedSleep = sleep;
            // Only NeverSleep keeps the display awake; any other value just hands the timing back
            // to the system.
            if (sleep == SleepTimeout::NeverSleep) SDL_DisableScreenSaver();
            else SDL_EnableScreenSaver();
        }
        // On phones starting text input raises the on-screen keyboard, so it is started and
        // stopped only as the game wants it; desktop builds leave it alone here.
        if (kMobileBuild && Screen::textInputWanted() != appliedTextInput) {
            appliedTextInput = Screen::textInputWanted();
            if (appliedTextInput) SDL_StartTextInput();
            else SDL_StopTextInput();
        }
    }
};

WindowSystem::WindowSystem() : impl_(std::make_unique<Impl>()) {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) Log::Error(std::string("SDL events unavailable: ") + SDL_GetError());
    impl_->OpenAccelerometer();
}

WindowSystem::~WindowSystem() {
    // The sensor is closed while its subsystem is still running.
    if (impl_->accel) SDL_SensorClose(impl_->accel);
    if (impl_->sensorInit) SDL_QuitSubSystem(SDL_INIT_SENSOR);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void WindowSystem::Attach(Window* window) {
    impl_->window = window;
    // Screen takes over the window's state here; otherwise the next ApplyScreenSettings would see
    // a difference and, say, turn a window opened fullscreen back into a windowed one.
    if (window) Screen::SetFullScreen(window->fullscreen());
    impl_->FollowWindowSize();
}

bool WindowSystem::emulatingTouch() const { return Platform::IsMobile() && !kMobileBuild; }
bool WindowSystem::hasAccelerometer() const { return impl_->accel != nullptr; }

void WindowSystem::PollInput() {
    Impl& d = *impl_;
    const bool emulate = emulatingTouch();
    if (!emulate && d.mouseFinger) {
        // Left phone mode with the button down: let go of the finger.
        d.mouseFinger = false;
        // Has to happen before the queue is read: outside emulation Handle never touches
        // mouseFinger, so the button's own release would leave the finger down.
        d.Finger(SDL_MOUSE_TOUCHID, 0, glm::vec2(Input::mousePosition()), 2);
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) d.Handle(e, emulate);
    if (emulate && !d.accel) {
        const glm::vec2 tilt{(d.arrows[1] ? kTilt : 0.f) - (d.arrows[0] ? kTilt : 0.f),
                             (d.arrows[2] ? kTilt : 0.f) - (d.arrows[3] ? kTilt : 0.f)};
        if (tilt != d.tilt) {
            d.tilt = tilt;
            // z fills the reading up to 1 g: right alone gives about (0.5, 0, -0.87), right with
            // up about (0.5, 0.5, -0.71). Opposite arrows cancel, and letting go returns (0, 0,
            // -1).
            const float z = std::sqrt(std::max(0.f, 1.f - tilt.x * tilt.x - tilt.y * tilt.y));
            Input::SetAcceleration({tilt.x, tilt.y, -z});
        }
    }
    d.ApplyScreenSettings();
}

}  // namespace rt
