// The game's window with its OpenGL context (3.3 core on desktops, GLES 3.0 where the platform
// wants it or the desktop profile is missing). Keeps the running engine's Screen size current.
#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace rt {

struct WindowOptions {
    std::string title = "Quendral";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool hidden = false;
    bool fullscreen = false;
    bool preferGles = false;
    bool vsync = true;  // best effort; the frame limiter paces anyway
};

class Window {
public:
    // nullptr with `error` set when there is no display or no usable GL.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void Swap();
    void SetFullscreen(bool fullscreen);
    bool fullscreen() const;
    // The window's size in points, kept on the screen (a windowed window only).
    void SetSize(int width, int height);
    // Best effort, as SDL's swap interval.
    void SetVsync(bool on);

    // Reads the drawable size into Screen (after a resize).
    void RefreshSize();
    int drawableWidth() const;
    int drawableHeight() const;
    // Drawable pixels per window point (above 1 on high-density screens).
    glm::vec2 pixelsPerPoint() const;
    std::uint32_t id() const;
    bool gles() const;
    // Expires when the GL context is destroyed.
    std::weak_ptr<void> contextAlive() const;
    struct Impl;

private:
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace rt
