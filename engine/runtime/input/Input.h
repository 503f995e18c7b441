// The input state of one frame: keys and virtual buttons with their edges, the mouse, touches and
// the accelerometer. The window (or a test) feeds events; they take effect at the next frame start.
// Scene data names keys by the enum "KeyCode" ("S", "Escape", "Alpha1"; KeyNames.cpp).
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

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

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.f};       // pixels, origin at the lower left
    glm::vec2 deltaPosition{0.f};  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);

    // Virtual buttons by name ("Jump" is Space).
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

    // Applies the queued events as this frame's state (edges last one frame).
    static void BeginFrame();
    static void Reset();
};

}  // namespace rt
