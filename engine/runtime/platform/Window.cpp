// SDL2 window and GL context creation.
#include "runtime/platform/Window.h"

#include "runtime/log/Log.h"
#include "runtime/platform/Platform.h"
#include "runtime/platform/Screen.h"
#include "runtime/scene/Engine.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#if defined(__linux__)
#include <sched.h>
#endif

namespace rt {
namespace {

constexpr bool kMobileBuild = Platform::IsMobileBuild();

bool Set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// SDL falls back to its invisible drivers when there is no display; a window nobody can see is
// only wanted when asked for by name (tests, CI, benchmarks).
bool NoDisplay(std::string& why) {
    if (Set("SDL_VIDEODRIVER")) return false;
#if defined(__linux__) && !defined(__ANDROID__)
    if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
        why = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
        return true;
    }
#endif
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        why = std::string("no display (only SDL's '") + driver + "' video driver started)";
        return true;
    }
    return false;
}

// The software renderer (Mesa's llvmpipe) starts a rasterising thread per core. A frame of this
// game keeps only a few busy: on a machine of many cores, two threads draw the endless climb for a
// fifth less CPU than one per core, while on four cores the count makes no difference and on two a
// single thread drops frames. So, unless the player chose a count (LP_NUM_THREADS), a machine of
// more than kFewCores cores gives the renderer kSoftwareRendererThreads. Only the software renderer
// reads the variable, as its context is made; the environment is put back once the window is open.
constexpr int kFewCores = 4;
constexpr int kSoftwareRendererThreads = 2;

int UsableCores() {
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
#endif
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

class SoftwareRendererThreads {
public:
    SoftwareRendererThreads() {
        if (Set("LP_NUM_THREADS") || UsableCores() <= kFewCores) return;
        chosen_ = setenv("LP_NUM_THREADS", std::to_string(kSoftwareRendererThreads).c_str(), 1) == 0;
    }
    ~SoftwareRendererThreads() {
        if (chosen_) unsetenv("LP_NUM_THREADS");
    }
    SoftwareRendererThreads(const SoftwareRendererThreads&) = delete;
    SoftwareRendererThreads& operator=(const SoftwareRendererThreads&) = delete;

private:
    bool chosen_ = false;
};

struct ContextKind {
    int profile;
    int major;
    int minor;
    const char* label;
};

}  // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::shared_ptr<int> alive;
    bool gles = false;
    int drawW = 0, drawH = 0;
    int pointW = 0, pointH = 0;

    ~Impl() {
        alive.reset();
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

std::unique_ptr<Window> Window::Open(const WindowOptions& o, std::string& error) {
    // Touches come as finger events; mouse-made touches would arrive twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
#if defined(__linux__) && !defined(__ANDROID__)
    if (NoDisplay(error)) return nullptr;  // before SDL probes (and prints about) absent servers
#endif
    const SoftwareRendererThreads rendererThreads;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    if (NoDisplay(error)) return nullptr;
    const ContextKind core{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, "OpenGL 3.3 core"};
    const ContextKind es{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "OpenGL ES 3.0"};
    const bool esFirst = o.preferGles || kMobileBuild;
    const ContextKind kinds[2] = {esFirst ? es : core, esFirst ? core : es};
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (o.fullscreen || kMobileBuild) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::string failures;
    for (const ContextKind& k : kinds) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, k.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, k.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, k.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        // The context kind decides the window's pixel format on EGL drivers: a window per try.
        impl->window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
        if (!impl->window) {
            error = SDL_GetError();
            return nullptr;  // no display: no context kind will help
        }
        impl->context = SDL_GL_CreateContext(impl->window);
        if (impl->context) {
            impl->gles = k.profile == SDL_GL_CONTEXT_PROFILE_ES;
            break;
        }
        failures += std::string(failures.empty() ? "" : "; ") + k.label + ": " + SDL_GetError();
        SDL_DestroyWindow(impl->window);
        impl->window = nullptr;
    }
    if (!impl->context) {
        error = "no OpenGL context (" + failures + ")";
        return nullptr;
    }
    SDL_GL_MakeCurrent(impl->window, impl->context);
    if (o.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!o.vsync) SDL_GL_SetSwapInterval(0);
    SDL_DisableScreenSaver();
    impl->alive = std::make_shared<int>(0);
    std::unique_ptr<Window> w(new Window(std::move(impl)));
    w->RefreshSize();
    return w;
}

void Window::Swap() { SDL_GL_SwapWindow(impl_->window); }

void Window::SetFullscreen(bool on) {
    if (on == fullscreen()) return;
    if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Error(std::string("Fullscreen could not be changed: ") + SDL_GetError());
    RefreshSize();
}

void Window::SetSize(int width, int height) {
    if (fullscreen()) return;
    SDL_Rect usable{};
    const int display = SDL_GetWindowDisplayIndex(impl_->window);
    if (display >= 0 && SDL_GetDisplayUsableBounds(display, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        width = std::min(width, usable.w);
        height = std::min(height, usable.h);
    }
    SDL_SetWindowSize(impl_->window, width, height);
    SDL_SetWindowPosition(impl_->window, SDL_WINDOWPOS_CENTERED_DISPLAY(std::max(display, 0)),
                          SDL_WINDOWPOS_CENTERED_DISPLAY(std::max(display, 0)));
    RefreshSize();
}

void Window::SetVsync(bool on) {
    if (!on) SDL_GL_SetSwapInterval(0);
    else if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
}

bool Window::fullscreen() const { return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::RefreshSize() {
    SDL_GL_GetDrawableSize(impl_->window, &impl_->drawW, &impl_->drawH);
    SDL_GetWindowSize(impl_->window, &impl_->pointW, &impl_->pointH);
    // The Screen belongs to the running engine; one made later takes the size as the window is
    // attached to it.
    if (Engine::TryGet()) Screen::SetSize(impl_->drawW, impl_->drawH);
}

int Window::drawableWidth() const { return impl_->drawW; }
int Window::drawableHeight() const { return impl_->drawH; }

glm::vec2 Window::pixelsPerPoint() const {
    if (impl_->pointW <= 0 || impl_->pointH <= 0) return glm::vec2(1.f);
    return {static_cast<float>(impl_->drawW) / static_cast<float>(impl_->pointW),
            static_cast<float>(impl_->drawH) / static_cast<float>(impl_->pointH)};
}

std::uint32_t Window::id() const { return SDL_GetWindowID(impl_->window); }
bool Window::gles() const { return impl_->gles; }
std::weak_ptr<void> Window::contextAlive() const { return impl_->alive; }

}  // namespace rt
