// The OpenGL 3.3 core / GLES 3.0 backend: lambert lighting with ambient and linear fog, an
// alpha-blended pass, billboards and screen-space quads; opaque renderers sharing a mesh and a
// material are one instanced draw. Needs a current context to create; GPU copies of meshes and
// textures are made on first use and freed once their asset is gone.
#pragma once

#include "runtime/render/RenderBackend.h"

#include <memory>
#include <string>

namespace rt {

class GlBackend final : public RenderBackend {
public:
    // `contextAlive` expires when the context is destroyed, after which nothing is freed by hand.
    static std::unique_ptr<GlBackend> Create(std::weak_ptr<void> contextAlive, std::string& error);
    ~GlBackend() override;

    bool drawsFrames() const override { return true; }
    void DrawWorld(const RenderFrame& frame) override;
    void DrawQuads(const std::vector<Quad2D>& quads, int width, int height) override;
    bool ReadPixels(FrameImage& out) override;
    void Finish() override;

    // "llvmpipe (LLVM 15.0.6), OpenGL 4.5 core" and the like.
    const std::string& description() const;
    int drawCalls() const;  // in the last frame
    // GPU copies currently held (freed a few seconds after their asset is gone).
    int gpuMeshCount() const;
    int gpuTextureCount() const;

    struct Impl;

private:
    explicit GlBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace rt
