// The interface's screen size hook.
#include "runtime/ui/ScreenSize.h"

#include <algorithm>

namespace rt {
namespace {
// Keeps the size in two globals that start at the defaults; Reset goes through Set, so both
// writers share one lower bound.
int g_width = ScreenSize::kDefaultWidth;
int g_height = ScreenSize::kDefaultHeight;
}  // namespace

int ScreenSize::width() { return g_width; }
int ScreenSize::height() { return g_height; }

void ScreenSize::Set(int width, int height) {
    g_width = std::max(width, 1);
    g_height = std::max(height, 1);
}

void ScreenSize::Reset() { Set(kDefaultWidth, kDefaultHeight); }

}  // namespace rt
