// The renderer as a frame system: keeps the enabled cameras, lights, scene settings and mesh
// renderers, assembles each frame (culling and sorting) and hands it to the backend. It draws the
// world and the interface canvas (DrawList::Interface) in the frame's first drawing step, and the
// overlay the GUI pass filled (DrawList::Overlay) in front of everything after it. It runs after
// every other system, so their contributions to the lists are in.
#pragma once

#include "runtime/render/RenderBackend.h"
#include "runtime/render/RenderFrame.h"
#include "runtime/scene/Engine.h"

#include <memory>
#include <vector>

namespace rt {

class Camera;
class Light;
class MeshRenderer;
class RenderSettings;

class RenderSystem : public System {
public:
    RenderSystem();
    ~RenderSystem() override;

    static constexpr SystemPlace kPlace = SystemPlace::Render;
    void DrawWorld() override;
    void DrawOverlay() override;

    // nullptr installs the null backend. Drop a GL backend before its window closes.
    void SetBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& backend() { return *backend_; }

    // Assembles the frame from the scene as the backend would get it (also for tests).
    const RenderFrame& BuildFrame();
    const RenderFrame& frame() const { return frame_; }

    Camera* mainCamera() const;
    Light* mainLight() const;
    RenderSettings* settings() const;
    int rendererCount() const { return static_cast<int>(renderers_.size()); }

    void Add(MeshRenderer* r);
    void Remove(MeshRenderer* r);
    void Add(Camera* c);
    void Remove(Camera* c);
    void Add(Light* l);
    void Remove(Light* l);
    void Add(RenderSettings* s);
    void Remove(RenderSettings* s);

private:
    std::unique_ptr<RenderBackend> backend_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<RenderSettings*> settings_;
    RenderFrame frame_;
};

}  // namespace rt
