// Screen size and display settings shared by the window, the camera and the interface.
#include "runtime/platform/Screen.h"

#include "runtime/scene/Engine.h"

#include <algorithm>

namespace rt {
namespace {

// Keeps the screen size and display settings in the engine's module state, so the window, the
// camera and the interface read the same values. The setters only record a wish; nothing here
// touches a real window. Sizes are clamped when set, the frame rate when read.
struct State {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    int targetFrameRate = Screen::kDefaultFrameRate;
    int sleepTimeout = SleepTimeout::NeverSleep;
    bool fullScreen = false;
    bool textInput = false;
};

State& S() { return Engine::Get().ModuleState<State>(); }

}  // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }

void Screen::SetSize(int width, int height) {
    // A minimised window's 0 is stored as 1, which keeps aspect() a valid division.
    S().width = std::max(width, 1);
    S().height = std::max(height, 1);
}

int Screen::targetFrameRate() { return S().targetFrameRate; }
void Screen::SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }
// The target is stored as given, so 0 or -1 turns into 60 only here, while 30 stays 30.
int Screen::effectiveFrameRate() { return S().targetFrameRate > 0 ? S().targetFrameRate : kDefaultFrameRate; }

int Screen::sleepTimeout() { return S().sleepTimeout; }
void Screen::SetSleepTimeout(int timeout) { S().sleepTimeout = timeout; }

bool Screen::fullScreen() { return S().fullScreen; }
void Screen::SetFullScreen(bool fullScreen) { S().fullScreen = fullScreen; }

void Screen::SetTextInputWanted(bool wanted) { S().textInput = wanted; }
bool Screen::textInputWanted() { return S().textInput; }

}  // namespace rt
