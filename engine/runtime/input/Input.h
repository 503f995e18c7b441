// The input state of one frame: keys and virtual buttons with their edges, the mouse, touches, the
// accelerometer, a game controller and the window's focus. The window (or a test) feeds events;
// they take effect at the next frame start, where a recorder may watch them go by and a replay
// may stand in for every other source. Scene data names keys by the enum "KeyCode" ("S", "Escape",
// "Alpha1"; KeyNames.cpp).
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

enum class Key : int {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Backspace, Tab, Delete,
    LeftArrow, RightArrow, UpArrow, DownArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

// A game controller's buttons and axes, in the usual layout (A at the bottom of the four).
enum class GamepadButton : int {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DPadUp, DPadDown, DPadLeft, DPadRight,
    Count
};
enum class GamepadAxis : int { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.f};       // pixels, origin at the lower left
    glm::vec2 deltaPosition{0.f};  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// One fed event, as it waits for the next frame start.
struct InputEvent {
    enum class Kind : std::uint8_t {
        Key, MouseMove, MouseButton, Finger, Acceleration, Text, PadButton, PadAxis, Focus, MouseInWindow, Scroll
    };
    enum Source : std::uint8_t { Keyboard = 0, Gamepad = 1 };
    Kind kind = Kind::Key;
    int code = 0;   // the key, mouse button, finger id, pad button or pad axis
    // 1 down / 0 up; a finger's 0 down, 1 move, 2 up; focus 1 gained / 0 lost; the pointer 1 in / 0 out
    int state = 0;
    std::uint8_t source = Keyboard;  // keys only: what holds the key
    // Mouse and finger pixels, acceleration in g, an axis in value.x, wheel notches in x and y.
    glm::vec3 value{0.f};
    std::string text;
};

// Sees every frame's events as they are applied (a recorder).
class InputTap {
public:
    virtual ~InputTap() = default;
    virtual void OnFrameEvents(const std::vector<InputEvent>& events) = 0;
};

class Input {
public:
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);

    // Virtual buttons by name ("Jump" is Space, "Submit" Return, "Cancel" Escape).
    static bool GetButton(std::string_view button);
    static bool GetButtonDown(std::string_view button);
    static bool GetButtonUp(std::string_view button);

    // Pixels, origin at the lower left of the window.
    static glm::vec3 mousePosition();
    // The pointer is over the window (true unless the window said it left: headless runs too).
    static bool mouseInWindow();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Wheel notches turned this frame: y up (away from the user), x to the right.
    static glm::vec2 mouseScrollDelta();

    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    // In g, device axes (x right, y up, z out of the screen); (0, 0, -1) lying flat face up.
    static glm::vec3 acceleration();
    // Text typed this frame, in UTF-8; a backspace arrives as '\b'.
    static const std::string& inputString();

    // The game controller (the latest one used when there are several): buttons with edges, and
    // sticks from -1 to 1 with up and right positive, triggers from 0 to 1.
    static bool GetGamepadButton(GamepadButton button);
    static bool GetGamepadButtonDown(GamepadButton button);
    static bool GetGamepadButtonUp(GamepadButton button);
    static float GetGamepadAxis(GamepadAxis axis);
    static bool gamepadConnected();
    static void SetGamepadConnected(bool connected);

    // Whether the window has the focus (and, on a phone, the app is in the foreground).
    static bool hasFocus();
    static bool focusLostThisFrame();

    // --- The feeding side (window, autopilot, tests). Events queue up until the next frame start.
    static void SetKey(Key key, bool down);
    static void SetMousePosition(glm::vec2 pixels);
    static void SetMouseInWindow(bool inside);
    static void SetMouseButton(int button, bool down);
    static void AddMouseScroll(glm::vec2 notches);
    static void FingerDown(int fingerId, glm::vec2 pixels);
    static void FingerMove(int fingerId, glm::vec2 pixels);
    static void FingerUp(int fingerId, glm::vec2 pixels);
    static void SetAcceleration(glm::vec3 g);
    static void AddText(std::string_view utf8);
    // A pad button also presses the key bound to it, if any.
    static void SetGamepadButton(GamepadButton button, bool down);
    static void SetGamepadAxis(GamepadAxis axis, float value);
    static void SetFocus(bool focused);

    // Player bindings, applied as events are fed: a physical key that acts as another key, and the
    // key a pad button presses. Key::None removes a binding.
    static void RemapKey(Key physical, Key acts);
    static void ClearKeyRemaps();
    static void BindGamepadButton(GamepadButton button, Key key);
    static void ClearGamepadBindings();

    // While blocked, fed events are dropped and only Inject reaches the frame (a replay).
    static void SetBlocked(bool blocked);
    static bool blocked();
    static void Inject(const InputEvent& event);
    static void AddTap(InputTap* tap);
    static void RemoveTap(InputTap* tap);

    // The held state (keys, buttons, mouse, touches, tilt, pad, focus, the pointer in the window) as events that rebuild it,
    // and rebuilding it between frames without edges: where a recorded run started.
    static std::vector<InputEvent> StateAsEvents();
    static void Restore(const std::vector<InputEvent>& state);

    // Applies the queued events as this frame's state (edges last one frame).
    static void BeginFrame();
    // Back to no input, no bindings, no taps and no block (a new engine starts here).
    static void Reset();
};

}  // namespace rt
