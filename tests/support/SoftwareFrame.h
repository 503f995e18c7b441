// Frames of the game drawn on the software renderer for tests that look at what a player sees: a
// hidden GL window on SDL's offscreen driver and its backend, handed to an engine's renderer at the
// first frame drawn; each frame drawn is read back and saved as a PNG beside the tests.
#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "runtime/platform/Window.h"
#include "runtime/render/GlBackend.h"
#include "runtime/render/RenderSystem.h"
#include "runtime/render/Screenshot.h"
#include "runtime/scene/Engine.h"

namespace testkit {

class SoftwareFrame {
public:
    // Empty when the window and its backend are up; otherwise why not (a machine without GL).
    std::string Open(int width, int height) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // As in the render tests: Mesa's cache thread trips the leak checker, and GL stays loaded
        // for the whole run because unloading Mesa leaks.
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
        static const bool glKept = [] { return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0; }();
        (void)glKept;
        width_ = width;
        height_ = height;
        rt::WindowOptions o;
        o.width = width;
        o.height = height;
        o.hidden = true;
        o.vsync = false;
        std::string error;
        window_ = rt::Window::Open(o, error);
        if (!window_) return "no GL window could be created here: " + error;
        gl_ = rt::GlBackend::Create(window_->contextAlive(), error);
        return gl_ ? std::string() : error;
    }

    // Steps one frame drawn on the software renderer and saves it as `name`.png beside the tests.
    rt::FrameImage Draw(rt::Engine& engine, const std::string& name) {
        auto& renderer = engine.GetSystem<rt::RenderSystem>();
        if (gl_) renderer.SetBackend(std::move(gl_));
        engine.Step();
        rt::FrameImage img;
        EXPECT_TRUE(renderer.backend().ReadPixels(img));
        EXPECT_EQ(img.width, width_);
        EXPECT_EQ(img.height, height_);
        std::string error;
        const std::string path = std::string(QUENDRAL_TEST_BINARY_DIR) + "/" + name + ".png";
        EXPECT_TRUE(rt::Screenshot::WritePng(img, path, error)) << error;
        return img;
    }

    // Steps headless again until the next Draw, which gets a fresh backend; empty, or why not.
    std::string Rest(rt::Engine& engine) {
        engine.GetSystem<rt::RenderSystem>().SetBackend(nullptr);
        std::string error;
        gl_ = rt::GlBackend::Create(window_->contextAlive(), error);
        return gl_ ? std::string() : error;
    }

    // Takes the backend back from the engine before the window goes.
    void Close(rt::Engine& engine) {
        engine.GetSystem<rt::RenderSystem>().SetBackend(nullptr);
        gl_.reset();
        window_.reset();
    }

private:
    std::unique_ptr<rt::Window> window_;
    std::unique_ptr<rt::GlBackend> gl_;
    int width_ = 0, height_ = 0;
};

}  // namespace testkit
