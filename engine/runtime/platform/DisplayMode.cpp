// Display choices waiting for the window.
#include "runtime/platform/DisplayMode.h"

#include "runtime/platform/Screen.h"
#include "runtime/scene/Engine.h"

#include <algorithm>

namespace rt {
namespace {
// Holds the display choices in the engine's module state, where setters leave them and the window
// collects them. A size request waits until it is taken, and a newer one replaces it.
struct State {
    int cap = Screen::kDefaultFrameRate;
    bool vsync = true;
    std::optional<std::pair<int, int>> size;
};
State& S() { return Engine::Get().ModuleState<State>(); }
}  // namespace

int DisplayMode::frameCap() { return S().cap; }
void DisplayMode::SetFrameCap(int fps) { S().cap = std::max(fps, 0); }
int DisplayMode::pacingRate() {
    const int cap = S().cap;
    // A cap of 30 with a target of 60 gives 30, a cap of 120 gives 60.
    return cap > 0 ? std::min(cap, Screen::effectiveFrameRate()) : 0;
}
bool DisplayMode::vsync() { return S().vsync; }
void DisplayMode::SetVsync(bool on) { S().vsync = on; }
void DisplayMode::RequestWindowSize(int width, int height) {
    if (width > 0 && height > 0) S().size = std::make_pair(width, height);
}
std::optional<std::pair<int, int>> DisplayMode::TakeWindowSizeRequest() {
    // Copied before the reset, so each request is handed out once.
    auto r = S().size;
    S().size.reset();
    return r;
}
void DisplayMode::Reset() { S() = State{}; }

}  // namespace rt
