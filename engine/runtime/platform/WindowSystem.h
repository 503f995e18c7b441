// Turns the platform's events into input each frame (keys, typed text, mouse, touches, the
// accelerometer, the window's focus), keeps the Screen's size that of the attached window, and
// applies the Screen settings to the window (fullscreen, F11 and Alt+Enter, keeping the display
// awake; the window size and vsync of DisplayMode). Closing the window quits the game.
//
// Positions are pixels with the origin at the lower left. On a phone (or with --platform
// android|ios on a desktop) the pointer is a finger: touches are reported as touches and also
// move the mouse position, but never press a mouse button, so an interface that takes both mouse
// clicks and touches sees each tap once. On a desktop pretending to be a phone the left mouse
// button is touch 0 and the arrow keys tilt the device (half a g per axis).
#pragma once

#include "runtime/scene/Engine.h"

#include <memory>

namespace rt {

class Window;

class WindowSystem : public System {
public:
    WindowSystem();
    ~WindowSystem() override;

    static constexpr SystemPlace kPlace = SystemPlace::Window;
    void PollInput() override;

    // The window to follow (nullptr: none; input is then scaled to Screen's size).
    void Attach(Window* window);
    // Whether the mouse currently stands for a finger.
    bool emulatingTouch() const;
    bool hasAccelerometer() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace rt
