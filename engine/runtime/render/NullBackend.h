// The backend of headless runs: draws nothing, so no GPU or window is needed.
#pragma once

#include "runtime/render/RenderBackend.h"

namespace rt {

class NullBackend final : public RenderBackend {
public:
    bool drawsFrames() const override { return false; }
    void DrawWorld(const RenderFrame&) override {}
    void DrawQuads(const std::vector<Quad2D>&, int, int) override {}
    bool ReadPixels(FrameImage&) override { return false; }
};

}  // namespace rt
