// The player's display choices the window applies: a window size, vsync, and the frame-rate cap
// the windowed loop paces to (on top of Screen's target frame rate). The engine keeps them for its
// run, so no run or test inherits another's request.
#pragma once

#include <optional>
#include <utility>

namespace rt {

class DisplayMode {
public:
    // Frames per second at most; 0 lets vsync alone pace the frames.
    static int frameCap();
    static void SetFrameCap(int fps);
    // The pace the windowed loop keeps: the lower of the cap and Screen's target, or 0 for none.
    static int pacingRate();

    static bool vsync();
    static void SetVsync(bool on);

    // A window size in points, applied by the window at its next event poll (not while fullscreen).
    static void RequestWindowSize(int width, int height);
    static std::optional<std::pair<int, int>> TakeWindowSizeRequest();

    static void Reset();
};

}  // namespace rt
