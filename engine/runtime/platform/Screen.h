// The screen as the game sees it: size in pixels, the frame-rate target and the sleep setting,
// kept by the running engine. The window keeps the size current and applies the settings;
// headless runs see 1280x720 unless a test sets another size.
#pragma once

namespace rt {

// Values of Screen::sleepTimeout() besides a positive number of seconds.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

class Screen {
public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;
    static constexpr int kDefaultFrameRate = 60;

    // Pixels of the drawable area (what the camera and the interface cover).
    static int width();
    static int height();
    static float aspect() { return height() > 0 ? static_cast<float>(width()) / static_cast<float>(height()) : 1.f; }
    // Set by the window as it opens and resizes, or by a test for a headless run. Sizes below 1
    // are taken as 1 (a minimised window), so projection and layout never divide by zero.
    static void SetSize(int width, int height);

    // Frames per second the window paces itself to; 0 or less means the default (60).
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    // The pace actually used: targetFrameRate() or the default.
    static int effectiveFrameRate();

    // SleepTimeout::NeverSleep keeps the display awake while the game runs.
    static int sleepTimeout();
    static void SetSleepTimeout(int timeout);

    // Fullscreen as requested; the window applies a change at its next event poll.
    static bool fullScreen();
    static void SetFullScreen(bool fullScreen);

    // Asks for the on-screen keyboard (phones) while a text field has the focus; desktops always
    // take typed text.
    static void SetTextInputWanted(bool wanted);
    static bool textInputWanted();
};

}  // namespace rt
