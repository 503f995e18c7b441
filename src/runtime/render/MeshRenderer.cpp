// Mesh renderers: asset resolution and registration with the render system.
#include "runtime/render/MeshRenderer.h"

#include "runtime/log/Log.h"
#include "runtime/render/Assets.h"
#include "runtime/render/RenderSystem.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/TypeRegistry.h"

namespace rt {
namespace {
// Keeps a renderer listed with the RenderSystem while it is enabled, and looks up its mesh and
// material in Assets on first request. The results are kept, with meshResolved_ marking the mesh
// as settled even when it is null. Changing the mesh by name reopens that lookup.
const bool registered = RegisterComponent<MeshRenderer>("MeshRenderer")
                            .Field("mesh", &MeshRenderer::mesh)
                            .Field("material", &MeshRenderer::materialName)
                            .Field("color", &MeshRenderer::color)
                            .Method("Show", &MeshRenderer::Show)
                            .Method("Hide", &MeshRenderer::Hide)
                            .Done();
}  // namespace

// The copy shares an already resolved mesh, so it needs no second lookup.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Renderer(other), mesh(other.mesh), materialName(other.materialName), color(other.color),
      meshAsset_(other.meshAsset_), meshResolved_(other.meshResolved_) {}

void MeshRenderer::OnEnable() { Engine::Get().GetSystem<RenderSystem>().Add(this); }

void MeshRenderer::OnDisable() {
    // Unlike OnEnable, this tolerates a missing engine or render system: there is then no list to
    // leave.
    if (Engine* e = Engine::TryGet())
        if (auto* s = e->FindSystem<RenderSystem>()) s->Remove(this);
}

void MeshRenderer::SetMesh(std::string nameOrRecipe) {
    mesh = std::move(nameOrRecipe);
    meshAsset_.reset();
    meshResolved_ = false;
}

void MeshRenderer::SetMesh(MeshPtr m) {
    // The mesh field keeps its old name, which is no longer looked up; null here means no mesh,
    // with nothing logged.
    meshAsset_ = std::move(m);
    meshResolved_ = true;
}

const Mesh* MeshRenderer::ResolvedMesh() {
    if (!meshResolved_) {
        // Set before the outcome is known, so an empty name or null result is not retried on each
        // call.
        meshResolved_ = true;
        if (mesh.empty()) Log::Error("MeshRenderer on '" + name() + "' names no mesh; nothing is drawn");
        else meshAsset_ = Assets::GetMesh(mesh);
    }
    return meshAsset_.get();
}

void MeshRenderer::ResolveSharedMaterial() {
    // A material already set wins, so changing materialName afterwards has no effect until
    // sharedMaterial is cleared.
    if (sharedMaterial) return;
    if (!materialName.empty()) sharedMaterial = Assets::GetMaterial(materialName);
    // An unknown name was logged by the registry (once per name).
    if (!sharedMaterial) sharedMaterial = Assets::DefaultMaterial();
}

const Material* MeshRenderer::ResolvedMaterial() {
    ResolveSharedMaterial();
    return sharedMaterial.get();
}

}  // namespace rt
