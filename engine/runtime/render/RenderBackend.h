// The drawing side of the renderer: GL in a window, nothing headless.
#pragma once

#include "runtime/render/DrawList.h"
#include "runtime/render/RenderFrame.h"

#include <cstdint>
#include <vector>

namespace rt {

// Pixels read back from a frame: RGBA8, row 0 at the bottom.
struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    const std::uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    }
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // False for a backend that draws nothing, so the frame is not even assembled.
    virtual bool drawsFrames() const = 0;
    // Clears and draws the world: opaque, transparent, then billboards.
    virtual void DrawWorld(const RenderFrame& frame) = 0;
    // Screen-space quads over what is drawn, in list order (pixels, origin lower left).
    virtual void DrawQuads(const std::vector<Quad2D>& quads, int width, int height) = 0;
    // The finished frame's pixels; false when there are none.
    virtual bool ReadPixels(FrameImage& out) = 0;
    // Waits until the frame is really drawn (timing).
    virtual void Finish() {}
};

}  // namespace rt
