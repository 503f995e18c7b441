// The window's size in pixels as the interface sees it. The window (or a test) sets it; until
// then it is 1280x720, the size headless runs lay out for.
#pragma once

namespace rt {

class ScreenSize {
public:
    static int width();
    static int height();
    // Sizes below 1 are taken as 1 so that layout never divides by zero.
    static void Set(int width, int height);
    static void Reset();

    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;
};

}  // namespace rt
