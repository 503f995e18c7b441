// What the renderer was handed in the last frame (the interface canvas, the overlay, the
// particles' billboards), for tests that check what is drawn without a GPU.
#pragma once

#include "runtime/render/RenderBackend.h"
#include "runtime/render/RenderSystem.h"
#include "runtime/scene/Engine.h"

#include <memory>
#include <vector>

namespace testkit {

class DrawnFrame final : public rt::RenderBackend {
public:
    std::vector<rt::Quad2D> interface;
    std::vector<rt::Quad2D> overlay;
    std::vector<rt::Billboard> billboards;

    // A recorder installed as the engine's drawing backend.
    static DrawnFrame& On(rt::Engine& engine) {
        auto backend = std::make_unique<DrawnFrame>();
        DrawnFrame& drawn = *backend;
        engine.GetSystem<rt::RenderSystem>().SetBackend(std::move(backend));
        return drawn;
    }

    bool drawsFrames() const override { return true; }
    void DrawWorld(const rt::RenderFrame& frame) override {
        billboards = frame.billboards ? *frame.billboards : std::vector<rt::Billboard>{};
        quadLists_ = 0;
    }
    // The interface canvas comes first in a frame, the overlay after the GUI pass.
    void DrawQuads(const std::vector<rt::Quad2D>& quads, int, int) override {
        (quadLists_++ == 0 ? interface : overlay) = quads;
    }
    bool ReadPixels(rt::FrameImage&) override { return false; }

private:
    int quadLists_ = 0;
};

}  // namespace testkit
